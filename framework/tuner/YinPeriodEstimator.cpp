/*
 * Compares the signal with a copy of itself shifted by each lag, scales the differences by their
 * running mean, picks a dip and interpolates its position. The scaled differences live in a member
 * that each analysis overwrites.
 */
#include "framework/tuner/YinPeriodEstimator.h"

#include <algorithm>

namespace amp_dsp
{

namespace
{
    constexpr double dipThreshold = 0.12;
    constexpr double aperiodicLimit = 0.35;
}

// The array reaches one lag past the maximum, so the parabola has a right-hand neighbour even
// there.
YinPeriodEstimator::YinPeriodEstimator (int minimumLag, int maximumLag)
    : minLag (std::max (2, minimumLag)),
      maxLag (std::max (minLag + 2, maximumLag)),
      normalisedDifference ((size_t) maxLag + 2, 1.0)
{
}

YinPeriodEstimator::Result YinPeriodEstimator::analyse (const double* samples)
{
    const auto window = maxLag;
    auto& d = normalisedDifference;
    auto runningSum = 0.0;
    d[0] = 1.0;

    for (int lag = 1; lag <= maxLag + 1; ++lag)
    {
        auto difference = 0.0;
        for (int j = 0; j < window; ++j)
        {
            const auto delta = samples[j] - samples[j + lag];
            difference += delta * delta;
        }

        runningSum += difference;
        // A constant signal leaves the sum at zero; the value 1 then marks it as not periodic.
        d[(size_t) lag] = runningSum > 0.0 ? difference * lag / runningSum : 1.0;
    }

    auto chosen = -1;
    for (int lag = minLag; lag <= maxLag; ++lag)
    {
        if (d[(size_t) lag] < dipThreshold)
        {
            // The threshold is crossed on the way down, so the walk goes on to the bottom: 0.11,
            // 0.05, 0.07 picks 0.05.
            while (lag + 1 <= maxLag && d[(size_t) lag + 1] < d[(size_t) lag])
                ++lag;
            chosen = lag;
            break;
        }
    }

    if (chosen < 0)
        chosen = (int) (std::min_element (d.begin() + minLag, d.begin() + maxLag + 1) - d.begin());

    Result result;
    result.aperiodicity = d[(size_t) chosen];
    result.periodic = result.aperiodicity <= aperiodicLimit;

    // A parabola through the dip and its neighbours places it between samples.
    const auto before = d[(size_t) chosen - 1], at = d[(size_t) chosen], after = d[(size_t) chosen + 1];
    const auto curvature = before - 2.0 * at + after;
    // Neighbours 0.3 and 0.2 around 0.1 shift the lag by 0.5 * 0.1 / 0.3, about 0.17.
    const auto offset = curvature > 0.0 ? 0.5 * (before - after) / curvature : 0.0;
    result.periodSamples = chosen + std::clamp (offset, -0.5, 0.5);
    return result;
}

} // namespace amp_dsp
