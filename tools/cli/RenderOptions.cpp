/*
 * Turns the command-line words of a render into a RenderOptions, checking their form without
 * opening a file. parse walks the arguments and offers the word at the index to parseOption, which
 * consumes a known option with its value and moves the index along. What parseOption declines is
 * either an unknown option, which is an error, or one of the two positional names. parseOption
 * takes its base folder from the caller, so relative file names need not depend on the working
 * directory.
 */
#include "tools/cli/RenderOptions.h"

#include "framework/processor/StrictNumber.h"

#include <algorithm>

namespace ostravel_cli
{

namespace
{
    constexpr int maximumBlockSize = 1 << 16;
    constexpr double maximumTailSeconds = 60.0;

    // Nine digits at most keep getIntValue from overflowing: 999999999 fits in an int. Signs,
    // spaces and an empty string are refused.
    bool isWholeNumber (const juce::String& text)
    {
        return text.isNotEmpty() && text.length() <= 9 && text.containsOnly ("0123456789");
    }
}

bool RenderOptions::parseOption (const juce::StringArray& arguments, int& i, const juce::File& folder,
                                 RenderOptions& options, juce::Result& result)
{
    // The pointers lead into the caller's options, so one branch below can store any of the four
    // files.
    const std::pair<const char*, juce::File*> fileOptions[] {
        { "--state", &options.stateToRestore }, { "--save-state", &options.stateToSave },
        { "--ir-a", &options.impulseA }, { "--ir-b", &options.impulseB },
    };

    const auto& argument = arguments[i];
    auto* fileOption = std::find_if (std::begin (fileOptions), std::end (fileOptions),
                                     [&] (const auto& option) { return argument == option.first; });
    const auto isFileOption = fileOption != std::end (fileOptions);
    const auto needsValue = isFileOption || argument == "--set" || argument == "--preset" || argument == "--block"
                         || argument == "--bits" || argument == "--tail";
    const auto isSwitch = argument == "--quiet" || argument == "--overwrite";

    // Both i and result are still untouched here, so the caller may try the argument as something
    // else.
    if (! needsValue && ! isSwitch)
        return false;

    result = juce::Result::ok();
    // Checked before any branch steps i forward. The next word is taken as the value even if it
    // starts with dashes: --preset --quiet asks for a preset called --quiet.
    if (needsValue && i + 1 >= arguments.size())
    {
        result = juce::Result::fail (argument + " needs a value");
        return true;
    }

    if (isFileOption)
    {
        *fileOption->second = folder.getChildFile (arguments[++i]);
    }
    else if (argument == "--set")
    {
        options.assignments.add (arguments[++i]);
    }
    else if (argument == "--preset")
    {
        options.presetName = arguments[++i];
        // A blank name is refused, since an empty presetName stands for no preset at all.
        if (options.presetName.trim().isEmpty())
            result = juce::Result::fail ("--preset needs a preset name");
    }
    else if (argument == "--block")
    {
        const auto value = arguments[++i];
        if (! isWholeNumber (value) || value.getIntValue() < 1 || value.getIntValue() > maximumBlockSize)
            result = juce::Result::fail ("--block expects a whole number from 1 to " + juce::String (maximumBlockSize) + ", got '" + value + "'");
        else
            options.blockSize = value.getIntValue();
    }
    else if (argument == "--bits")
    {
        const auto value = arguments[++i];
        if (value == "16")       options.format = SampleFormat::int16;
        else if (value == "24")  options.format = SampleFormat::int24;
        else if (value == "32f") options.format = SampleFormat::float32;
        else result = juce::Result::fail ("--bits expects 16, 24 or 32f, got '" + value + "'");
    }
    else if (argument == "--tail")
    {
        const auto value = arguments[++i];
        double seconds = 0.0;
        // Parsing comes first, as seconds is worth testing only when it succeeds. Both ends, 0 and
        // 60, are accepted.
        if (! amp_ui::parseFiniteNumber (value, seconds) || seconds < 0.0 || seconds > maximumTailSeconds)
            result = juce::Result::fail ("--tail expects seconds from 0 to " + juce::String (maximumTailSeconds) + ", got '" + value + "'");
        else
            options.tailSeconds = seconds;
    }
    else if (argument == "--quiet")
    {
        options.quiet = true;
    }
    else
    {
        options.overwrite = true;
    }

    return true;
}

juce::Result RenderOptions::parse (const juce::StringArray& arguments, RenderOptions& options)
{
    juce::StringArray positional;
    const auto cwd = juce::File::getCurrentWorkingDirectory();

    for (int i = 0; i < arguments.size(); ++i)
    {
        auto parsed = juce::Result::ok();
        // parseOption leaves i on the value it consumed, so the loop's own step lands on the next
        // unread argument.
        if (parseOption (arguments, i, cwd, options, parsed))
        {
            if (parsed.failed())
                return parsed;
        }
        else if (arguments[i].startsWith ("--"))
        {
            return juce::Result::fail ("unknown option '" + arguments[i] + "'");
        }
        else
        {
            positional.add (arguments[i]);
        }
    }

    if (positional.size() != 2)
        return juce::Result::fail ("render expects IN.wav and OUT.wav");

    options.input = cwd.getChildFile (positional[0]);
    options.output = cwd.getChildFile (positional[1]);
    return juce::Result::ok();
}

int RenderOptions::bitsPerSample() const
{
    switch (format)
    {
        case SampleFormat::int16: return 16;
        case SampleFormat::float32: return 32;
        case SampleFormat::int24: break;
    }
    // The int24 case breaks out to here, so an enum value outside the list would also report 24.
    return 24;
}

} // namespace ostravel_cli
