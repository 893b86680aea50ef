/*
 * Assembles a preset file in memory: a fixed header, the state, then the list that locates the
 * state. Offsets count from the start of the file.
 */
#include "tools/presetexport/Vst3PresetFile.h"

namespace preset_export
{

namespace
{
    constexpr int classIdLength = 32;
    // The sum is 4 + 4 + 32 + 8 = 48 bytes, where the state begins.
    constexpr int headerSize = 4 + 4 + classIdLength + 8;

    juce::String hexWord (juce::uint32 word)
    {
        // Padding keeps each word at eight digits, so four words make the 32 of a class ID: 0x41
        // becomes "00000041".
        return juce::String::toHexString ((juce::int64) word).paddedLeft ('0', 8).toUpperCase();
    }
}

juce::String Vst3PresetFile::componentClassId (juce::uint32 manufacturerCode, juce::uint32 pluginCode)
{
    return hexWord (0xABCDEF01) + hexWord (0x9182FAEB) + hexWord (manufacturerCode) + hexWord (pluginCode);
}

juce::MemoryBlock Vst3PresetFile::create (const juce::String& classId, const juce::MemoryBlock& componentState)
{
    jassert (classId.length() == classIdLength);

    juce::MemoryOutputStream out;
    out.write ("VST3", 4);
    out.writeInt (1);
    out.write (classId.toRawUTF8(), classIdLength);
    // A state of 1000 bytes puts the list at 48 + 1000 = 1048.
    const auto chunkListOffset = (juce::int64) headerSize + (juce::int64) componentState.getSize();
    out.writeInt64 (chunkListOffset);

    out.write (componentState.getData(), componentState.getSize());

    out.write ("List", 4);
    out.writeInt (1);
    out.write ("Comp", 4);
    out.writeInt64 (headerSize);
    out.writeInt64 ((juce::int64) componentState.getSize());

    return out.getMemoryBlock();
}

} // namespace preset_export
