#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

namespace amp_ui
{

/** Carries the input, mixed to mono, from the audio thread to the tuner on the message thread
    through a lock-free ring, while the tuner listens. When the ring is full the audio thread
    drops what does not fit rather than wait. */
class TunerFeed
{
public:
    explicit TunerFeed (int capacitySamples = 1 << 16);

    /** Message thread. */
    void setListening (bool shouldListen) noexcept { listening.store (shouldListen, std::memory_order_release); }
    bool isListening() const noexcept { return listening.load (std::memory_order_acquire); }

    /** Audio thread: the average of the channels (null ones count as silent), while listening. */
    void write (const float* const* channels, int numChannels, int numSamples) noexcept;

    /** Message thread: moves up to maxSamples into the destination and returns how many. */
    int read (float* destination, int maxSamples) noexcept;

    /** Message thread: forgets what is waiting, e.g. the end of an earlier listen. */
    void discardWaiting() noexcept;

private:
    juce::AbstractFifo fifo;
    std::vector<float> ring;
    std::atomic<bool> listening { false };
};

} // namespace amp_ui
