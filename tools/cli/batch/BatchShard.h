#pragma once

#include "tools/cli/RenderOptions.h"

#include <vector>

namespace ostravel_cli
{

/** The K-th of N parts of a job list (K from 1 to N), the same on every machine that plans the
    same list, so that any scheduler can hand out the parts: every N-th job, starting at the K-th. */
struct BatchShard
{
    int index = 1, count = 1;

    /** Reads "K/N". */
    static juce::Result parse (const juce::String& text, BatchShard& shard);

    std::vector<RenderOptions> select (const std::vector<RenderOptions>& jobs) const;

    bool isWhole() const { return count == 1; }
};

} // namespace ostravel_cli
