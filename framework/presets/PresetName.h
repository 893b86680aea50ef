#pragma once

#include <juce_core/juce_core.h>

namespace amp_ui
{

/** What a user may call a preset, and the file name a preset of that name is stored under.

    A name is any text of printable characters; the file name keeps as much of it as every
    supported file system allows, and the preset keeps its full name inside the file.
*/
struct PresetName
{
    static constexpr int maximumLength = 64;

    /** The name as it is stored: without leading and trailing white space. */
    static juce::String tidy (const juce::String& name);

    /** Fails, saying why, for an empty name, one longer than maximumLength, or one holding
        control characters (line breaks, tabs). */
    static juce::Result check (const juce::String& name);

    /** A file name (without extension) that Linux and Windows both accept: characters they
        refuse become '_', as does a leading dot (it would hide the file), trailing dots and
        spaces go, names Windows keeps for devices (CON, NUL, COM1...) get a '_' after the device
        name, and a very long name is shortened. */
    static juce::String fileNameFor (const juce::String& name);
};

} // namespace amp_ui
