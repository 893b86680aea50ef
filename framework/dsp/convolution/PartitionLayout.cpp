/*
 * Cuts a response into levels of equal partitions from tap 128 on, and tells how much room their
 * output needs ahead of the current sample.
 */
#include "framework/dsp/convolution/PartitionLayout.h"

#include <algorithm>

namespace amp_dsp
{

PartitionLayout PartitionLayout::forLength (int length, int stagger)
{
    PartitionLayout layout;
    layout.responseLength = std::max (0, length);

    for (int size = tickSize, firstTap = tickSize; firstTap < layout.responseLength; size *= growth)
    {
        const auto isLast = size >= largestPartition;
        const auto nextFirstTap = isLast ? layout.responseLength : std::min (layout.responseLength, 2 * growth * size);
        // Rounded up so that the last partition covers the tail: 1000 taps give (1000 - 128 + 127)
        // / 128 = 7 partitions, and firstTap ends at 1024.
        const auto partitions = (nextFirstTap - firstTap + size - 1) / size;
        layout.levels.push_back ({ size, firstTap, partitions, 0 });
        firstTap += partitions * size;
    }

    // Half a block apart, two convolvers with different staggers transform on different ticks.
    for (auto& level : layout.levels)
        level.phaseTicks = (stagger * level.ticksPerBlock (tickSize) / 2) % level.ticksPerBlock (tickSize);

    return layout;
}

int PartitionLayout::outputReach() const noexcept
{
    // A response without levels still reaches one tick.
    auto reach = tickSize;

    for (const auto& level : levels)
        reach = std::max (reach, level.firstTap + level.size);

    return reach;
}

} // namespace amp_dsp
