/*
 * Reads a "K/N" argument and picks that part of a job list by stepping through it.
 */
#include "tools/cli/batch/BatchShard.h"

namespace ostravel_cli
{

juce::Result BatchShard::parse (const juce::String& text, BatchShard& shard)
{
    // At most six digits, so the value fits an int.
    const auto isCount = [] (const juce::String& part) { return part.isNotEmpty() && part.length() <= 6 && part.containsOnly ("0123456789"); };
    // Cut at the first slash: "1/2/3" leaves "2/3" as n, which fails the digit test.
    const auto k = text.upToFirstOccurrenceOf ("/", false, false), n = text.fromFirstOccurrenceOf ("/", false, false);

    if (! text.contains ("/") || ! isCount (k) || ! isCount (n) || n.getIntValue() < 1
        || k.getIntValue() < 1 || k.getIntValue() > n.getIntValue())
        return juce::Result::fail ("--shard expects K/N with K from 1 to N, got '" + text + "'");

    shard.index = k.getIntValue();
    shard.count = n.getIntValue();
    return juce::Result::ok();
}

std::vector<RenderOptions> BatchShard::select (const std::vector<RenderOptions>& jobs) const
{
    std::vector<RenderOptions> part;
    // For 2/3 and seven jobs this takes indices 1 and 4; a list shorter than K gives none.
    for (size_t i = (size_t) index - 1; i < jobs.size(); i += (size_t) count)
        part.push_back (jobs[i]);
    return part;
}

} // namespace ostravel_cli
