/*
 * Mixes input blocks to mono into a ring on the audio thread and copies them out on the message
 * thread. The AbstractFifo hands out index ranges while the vector holds the samples, so both are
 * built with the same capacity.
 */
#include "framework/standalone/liveaudio/TunerFeed.h"

#include <algorithm>

namespace amp_ui
{

TunerFeed::TunerFeed (int capacitySamples)
    : fifo (capacitySamples),
      ring ((size_t) capacitySamples, 0.0f)
{
}

void TunerFeed::write (const float* const* channels, int numChannels, int numSamples) noexcept
{
    if (! isListening() || numChannels <= 0)
        return;

    const auto scale = 1.0f / (float) numChannels;
    auto source = 0;

    // source runs on across both calls, so the part after the ring's wrap continues where the
    // first part stopped.
    const auto mixInto = [&] (int start, int count)
    {
        for (int i = 0; i < count; ++i, ++source)
        {
            auto sum = 0.0f;
            for (int channel = 0; channel < numChannels; ++channel)
                if (channels[channel] != nullptr)
                    sum += channels[channel][source];

            ring[(size_t) (start + i)] = sum * scale;
        }
    };

    // The samples become readable when scope is destroyed, after both parts are mixed.
    const auto scope = fifo.write (numSamples);
    mixInto (scope.startIndex1, scope.blockSize1);
    mixInto (scope.startIndex2, scope.blockSize2);
}

int TunerFeed::read (float* destination, int maxSamples) noexcept
{
    const auto scope = fifo.read (maxSamples);
    std::copy_n (ring.data() + scope.startIndex1, scope.blockSize1, destination);
    std::copy_n (ring.data() + scope.startIndex2, scope.blockSize2, destination + scope.blockSize1);
    return scope.blockSize1 + scope.blockSize2;
}

void TunerFeed::discardWaiting() noexcept
{
    // The unnamed scope ends at once, which moves the read position on without copying.
    fifo.read (fifo.getNumReady());
}

} // namespace amp_ui
