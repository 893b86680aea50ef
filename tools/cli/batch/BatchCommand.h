#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

namespace ostravel_cli
{

/** `batch [INPUT...] [--manifest FILE] --out DIR [options]`: many renders at once, resumable and
    shardable, with a report of each. */
int runBatchCommand (const juce::StringArray& arguments, std::ostream& err);

} // namespace ostravel_cli
