#pragma once

#include <vector>

namespace amp_dsp
{

/** One size of partition in a partitioned convolution: `partitions` pieces of the response, each
    `size` taps long, starting at tap `firstTap`. `phaseTicks` shifts the level's block grid by
    whole ticks, so that the transforms of convolvers running side by side fall on different
    ticks. */
struct PartitionLevel
{
    int size = 0;
    int firstTap = 0;
    int partitions = 0;
    int phaseTicks = 0;

    int ticksPerBlock (int tickSize) const noexcept { return size / tickSize; }
};

/** How a response is split for a zero-latency convolution whose cost is spread evenly over ticks:
    the first `tickSize` taps are convolved directly; then levels whose partitions grow eightfold,
    each starting at twice its own partition size (from the second level on), which leaves a
    level one whole block of its own to compute the block it has just taken in. */
struct PartitionLayout
{
    static constexpr int tickSize = 128;
    static constexpr int growth = 8;
    static constexpr int largestPartition = 1024;

    int responseLength = 0;
    std::vector<PartitionLevel> levels;

    /** Convolvers that run side by side get staggers 0 and 1. */
    static PartitionLayout forLength (int responseLength, int stagger = 0);

    /** The farthest ahead of the current sample that a level writes its output. */
    int outputReach() const noexcept;
};

} // namespace amp_dsp
