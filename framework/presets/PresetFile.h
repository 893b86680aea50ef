#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

namespace amp_ui
{

/** A preset file: the processor's saved state with the preset's name on its root element.

    It is written as the state's XML document in indented UTF-8 text, so presets read and diff
    well. Reading also takes a state block as hosts and the standalone's "Save current state..."
    write it (JUCE's binary XML), so such a file works as a preset named after its file.
    Nothing from outside reaches JUCE's XML parser before XmlTextGuard has passed it, and a file
    is read only through UntrustedFile.
*/
class PresetFile
{
public:
    static constexpr const char* nameAttribute = "presetName";
    static constexpr const char* fileExtension = ".xml";

    /** Larger files are not taken for presets (a state with two embedded impulse responses
        stays well below this). */
    static constexpr size_t maximumSize = 32 * 1024 * 1024;

    /** How a failed read starts when the bytes are not a state at all; a reason may follow after
        ": " (a limit XmlTextGuard names). */
    static constexpr const char* notAPresetText = "not a preset file";
    static constexpr const char* tooLargeText = "too large for a preset";

    /** Reads a file image; it must be a state whose root element has the given type. */
    static juce::Result read (const void* data, size_t size, const juce::Identifier& stateType, PresetFile& result);

    /** Reads a file from disk, with the same checks. */
    static juce::Result read (const juce::File& file, const juce::Identifier& stateType, PresetFile& result);

    /** A preset of a state block as the processor's getStateInformation gives it. */
    static juce::Result fromStateBlock (const juce::MemoryBlock& block, const juce::Identifier& stateType,
                                        const juce::String& name, PresetFile& result);

    /** The state as a tree, the name among its root properties. */
    const juce::ValueTree& getState() const noexcept { return state; }

    /** The name stored in the file; empty for a plain state. */
    juce::String getName() const;
    void setName (const juce::String& name);

    /** The state alone, as a block for setStateInformation; the name stays out of it so that it
        never reaches the processor's state. */
    juce::MemoryBlock toStateBlock() const;

    /** The file's text: an XML declaration and the state document, the name first on its root. */
    juce::String toText() const;

    /** Writes the text next to the target and moves it over the target once complete. */
    juce::Result write (const juce::File& target) const;

private:
    juce::ValueTree state;
};

} // namespace amp_ui
