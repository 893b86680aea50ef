#pragma once

#include <juce_core/juce_core.h>

namespace preset_export
{

/** Steinberg's VST3 preset file (.vstpreset) holding one component state.

    The layout: "VST3", version 1 (int32), the component's class ID as 32 ASCII hex digits, the
    offset of the chunk list (int64); the chunks' data; then the chunk list: "List", the number
    of entries (int32), and per entry its ID, offset and size (4 bytes, int64, int64), all
    little-endian. The only chunk is "Comp", the component state, which is what hosts pass to
    the plug-in's setState; JUCE's VST3 wrapper reads the plug-in's state block from it.
*/
struct Vst3PresetFile
{
    static constexpr const char* fileExtension = ".vstpreset";

    /** The class ID JUCE's VST3 wrapper gives the plug-in's component (JuceVST3Component::iid):
        two fixed words, then the manufacturer and plug-in codes. */
    static juce::String componentClassId (juce::uint32 manufacturerCode, juce::uint32 pluginCode);

    static juce::MemoryBlock create (const juce::String& classId, const juce::MemoryBlock& componentState);
};

} // namespace preset_export
