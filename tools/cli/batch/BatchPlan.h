#pragma once

#include "tools/cli/batch/BatchSource.h"

#include <vector>

namespace ostravel_cli
{

/** Inputs × presets → the jobs of a batch with their output files, checked before anything
    renders. Touches no file. */
struct BatchPlan
{
    /** Placeholders: {stem} (the input's name without extension) and {preset}. */
    static constexpr const char* defaultPattern = "{stem}.wav";
    static constexpr const char* defaultPresetPattern = "{stem}__{preset}.wav";

    /** Every source with each preset, unless the source names its own; outputs under the folder.
        Fails on a pattern that is wrong or that would give two jobs one output. */
    static juce::Result make (const std::vector<BatchSource>& sources, const juce::StringArray& presets,
                              const juce::String& namePattern, const juce::File& outputFolder,
                              std::vector<RenderOptions>& jobs);
};

} // namespace ostravel_cli
