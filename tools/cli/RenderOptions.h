#pragma once

#include <juce_core/juce_core.h>

namespace ostravel_cli
{

/** The command line of `render`, checked for form but not yet against files or parameters. */
struct RenderOptions
{
    enum class SampleFormat { int16, int24, float32 };

    juce::File input, output;
    juce::String presetName;  // empty for none
    juce::File stateToRestore, stateToSave;
    juce::File impulseA, impulseB;
    juce::StringArray assignments;
    double tailSeconds = 0.0;
    int blockSize = 512;
    SampleFormat format = SampleFormat::int24;
    bool quiet = false;
    bool overwrite = false;   // replace a read-only output

    static juce::Result parse (const juce::StringArray& arguments, RenderOptions& options);

    /** Reads the option at arguments[index] and its value, leaving index on the last argument it
        took; relative file names are taken from the folder given. False when the argument is none
        of the options that shape a render; a bad value fails the result. */
    static bool parseOption (const juce::StringArray& arguments, int& index, const juce::File& folder,
                             RenderOptions& options, juce::Result& result);

    int bitsPerSample() const;
};

} // namespace ostravel_cli
