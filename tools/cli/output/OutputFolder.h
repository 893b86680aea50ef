#pragma once

#include <juce_core/juce_core.h>

namespace ostravel_cli
{

/** A folder for outputs, made with its parents where missing. */
struct OutputFolder
{
    /** Succeeds when the folder exists, whoever made it: shards of one batch, started together,
        each make it at the same moment. */
    static juce::Result make (const juce::File& folder);
};

} // namespace ostravel_cli
