#pragma once

#include "tools/cli/RenderOptions.h"
#include "tools/cli/batch/BatchShard.h"

namespace ostravel_cli
{

/** The command line of `batch`, checked for form but not yet against files. */
struct BatchOptions
{
    enum class ProgressForm { automatic, bar, json, none };

    juce::StringArray inputs;       // as given: files, folders, patterns
    juce::File manifest;            // none when not given
    juce::File outputFolder;
    juce::String namePattern;       // empty for the default
    juce::StringArray presets;
    int jobs = 0;                   // 0: one per core
    BatchShard shard;
    ProgressForm progress = ProgressForm::automatic;
    RenderOptions shared;           // every render option, for every job

    static juce::Result parse (const juce::StringArray& arguments, BatchOptions& options);
};

} // namespace ostravel_cli
