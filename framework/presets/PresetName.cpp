/*
 * Checks preset names and turns them into file names. Both paths tidy the name first, so
 * surrounding spaces do not count. check refuses a name with a reason, while fileNameFor refuses
 * nothing and replaces, shortens or prefixes until a usable stem is left, so different names can
 * give the same stem.
 */
#include "framework/presets/PresetName.h"

namespace amp_ui
{

namespace
{
    constexpr int maximumFileNameBytes = 200;

    bool isControlCharacter (juce::juce_wchar c) noexcept
    {
        return c < 0x20 || (c >= 0x7f && c < 0xa0);
    }

    /** Windows keeps these for devices, also with any extension ("nul.txt"). */
    bool isReservedOnWindows (const juce::String& stem)
    {
        static const juce::StringArray devices { "CON", "PRN", "AUX", "NUL",
                                                 "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9",
                                                 "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9" };
        // Only the part before the first dot counts, in either case: "nul.txt" is tested as "nul".
        return devices.contains (stem.upToFirstOccurrenceOf (".", false, false).trimEnd(), true);
    }
}

juce::String PresetName::tidy (const juce::String& name)
{
    return name.trim();
}

juce::Result PresetName::check (const juce::String& name)
{
    const auto tidied = tidy (name);

    if (tidied.isEmpty())
        return juce::Result::fail ("a preset needs a name");

    if (tidied.length() > maximumLength)
        return juce::Result::fail ("a preset name has at most " + juce::String (maximumLength) + " characters");

    for (auto c : tidied)
        if (isControlCharacter (c))
            return juce::Result::fail ("a preset name cannot hold line breaks, tabs or other control characters");

    return juce::Result::ok();
}

juce::String PresetName::fileNameFor (const juce::String& name)
{
    static const juce::String refusedCharacters ("<>:\"/\\|?*");

    juce::String stem;
    for (auto c : tidy (name))
    {
        // Every file system here takes 255 bytes in a name; this leaves room for the extension
        // and for the number that tells apart two presets of one file name.
        const auto kept = isControlCharacter (c) || refusedCharacters.containsChar (c) ? juce::String ("_") : juce::String::charToString (c);
        // The limit counts bytes and stops before a whole character: at 199 bytes a two-byte
        // letter is left out, not split.
        if (stem.getNumBytesAsUTF8() + kept.getNumBytesAsUTF8() > maximumFileNameBytes)
            break;

        stem += kept;
    }

    // Windows drops trailing dots and spaces. This follows the shortening, which can bring one to
    // the end.
    while (stem.endsWithChar ('.') || stem.endsWithChar (' '))
        stem = stem.dropLastCharacters (1);

    // A leading dot hides a file on Unix systems, and PresetLibrary::refresh skips hidden files.
    if (stem.startsWithChar ('.'))
        stem = "_" + stem.substring (1);

    if (isReservedOnWindows (stem))
    {
        const auto device = stem.upToFirstOccurrenceOf (".", false, false);
        // The underscore goes before the dot, so "nul.txt" becomes "nul_.txt" and no longer
        // matches a device.
        stem = device + "_" + stem.substring (device.length());
    }

    // A name such as "..." has lost all its characters by now.
    return stem.isEmpty() ? juce::String ("_") : stem;
}

} // namespace amp_ui
