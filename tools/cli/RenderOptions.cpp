#include "tools/cli/RenderOptions.h"

namespace ostravel_cli
{

namespace
{
    constexpr int maximumBlockSize = 1 << 16;

    bool isWholeNumber (const juce::String& text)
    {
        return text.isNotEmpty() && text.length() <= 9 && text.containsOnly ("0123456789");
    }
}

juce::Result RenderOptions::parse (const juce::StringArray& arguments, RenderOptions& options)
{
    juce::StringArray positional;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        const auto needsValue = argument == "--set" || argument == "--block" || argument == "--bits";

        if (needsValue && i + 1 >= arguments.size())
            return juce::Result::fail (argument + " needs a value");

        if (argument == "--set")
        {
            options.assignments.add (arguments[++i]);
        }
        else if (argument == "--block")
        {
            const auto value = arguments[++i];
            if (! isWholeNumber (value) || value.getIntValue() < 1 || value.getIntValue() > maximumBlockSize)
                return juce::Result::fail ("--block expects a whole number from 1 to " + juce::String (maximumBlockSize) + ", got '" + value + "'");
            options.blockSize = value.getIntValue();
        }
        else if (argument == "--bits")
        {
            const auto value = arguments[++i];
            if (value == "16")       options.format = SampleFormat::int16;
            else if (value == "24")  options.format = SampleFormat::int24;
            else if (value == "32f") options.format = SampleFormat::float32;
            else return juce::Result::fail ("--bits expects 16, 24 or 32f, got '" + value + "'");
        }
        else if (argument == "--quiet")
        {
            options.quiet = true;
        }
        else if (argument.startsWith ("--"))
        {
            return juce::Result::fail ("unknown option '" + argument + "'");
        }
        else
        {
            positional.add (argument);
        }
    }

    if (positional.size() != 2)
        return juce::Result::fail ("render expects IN.wav and OUT.wav");

    const auto cwd = juce::File::getCurrentWorkingDirectory();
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
    return 24;
}

} // namespace ostravel_cli
