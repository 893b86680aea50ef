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

    static juce::Result parse (const juce::StringArray& arguments, RenderOptions& options);

    int bitsPerSample() const;
};

} // namespace ostravel_cli
