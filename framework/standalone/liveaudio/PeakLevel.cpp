/*
 * Finds a block's largest absolute sample and raises the shared peak to it if it is higher.
 */
#include "framework/standalone/liveaudio/PeakLevel.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace amp_ui
{

void PeakLevel::accumulate (const float* const* channels, int numChannels, int numSamples) noexcept
{
    auto blockPeak = 0.0f;
    for (int channel = 0; channel < numChannels; ++channel)
    {
        if (channels[channel] == nullptr || numSamples <= 0)
            continue;

        const auto range = juce::FloatVectorOperations::findMinAndMax (channels[channel], numSamples);
        // Negating the minimum measures the negative swing: a range of -0.8 to 0.5 gives 0.8.
        blockPeak = juce::jmax (blockPeak, -range.getStart(), range.getEnd());
    }

    auto current = peak.load (std::memory_order_relaxed);
    // A failed exchange reloads current, so the comparison is repeated against a peak that take()
    // has just reset.
    while (blockPeak > current && ! peak.compare_exchange_weak (current, blockPeak, std::memory_order_relaxed))
    {
    }
}

} // namespace amp_ui
