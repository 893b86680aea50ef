#include "framework/dsp/convolution/PartitionLayout.h"

#include <algorithm>
#include <set>

namespace amp_dsp
{

namespace
{
    /** Ticks on which a level runs a transform, modulo the block of the largest level: its input
        transform on the first tick of each block, its output transforms on the last. */
    void addTransformTicks (const PartitionLevel& level, int period, std::multiset<int>& ticks)
    {
        const auto perBlock = level.ticksPerBlock (PartitionLayout::tickSize);

        for (int start = level.phaseTicks; start < period; start += perBlock)
        {
            ticks.insert (start % period);
            ticks.insert ((start + perBlock - 1) % period);
        }
    }

    /** The phase of a level whose transform ticks meet the fewest already taken. */
    int quietestPhase (const PartitionLevel& level, int period, const std::multiset<int>& taken)
    {
        auto best = 0;
        auto bestClashes = -1;

        for (int phase = 0; phase < level.ticksPerBlock (PartitionLayout::tickSize); ++phase)
        {
            auto candidate = level;
            candidate.phaseTicks = phase;
            std::multiset<int> ticks;
            addTransformTicks (candidate, period, ticks);

            auto clashes = 0;
            for (auto tick : ticks)
                clashes += (int) taken.count (tick);

            if (bestClashes < 0 || clashes < bestClashes)
            {
                best = phase;
                bestClashes = clashes;
            }
        }

        return best;
    }
}

PartitionLayout PartitionLayout::forLength (int length)
{
    PartitionLayout layout;
    layout.responseLength = std::max (0, length);

    for (int size = tickSize, firstTap = tickSize; firstTap < layout.responseLength; size *= growth)
    {
        const auto isLast = size >= largestPartition;
        const auto nextFirstTap = isLast ? layout.responseLength : std::min (layout.responseLength, 2 * growth * size);
        const auto partitions = (nextFirstTap - firstTap + size - 1) / size;
        layout.levels.push_back ({ size, firstTap, partitions, 0 });
        firstTap += partitions * size;
    }

    const auto period = layout.levels.empty() ? 1 : layout.levels.back().ticksPerBlock (tickSize);
    std::multiset<int> taken;

    for (auto& level : layout.levels)
    {
        // The first level transforms on every tick; the others go where they meet least.
        if (level.size > tickSize)
            level.phaseTicks = quietestPhase (level, period, taken);

        addTransformTicks (level, period, taken);
    }

    return layout;
}

int PartitionLayout::outputReach() const noexcept
{
    auto reach = tickSize;

    for (const auto& level : levels)
        reach = std::max (reach, level.firstTap + level.size);

    return reach;
}

} // namespace amp_dsp
