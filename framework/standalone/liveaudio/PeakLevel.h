#pragma once

#include <atomic>

namespace amp_ui
{

/** The highest absolute sample the audio thread has seen since the meter last looked: the audio
    thread raises it, the message thread takes it and starts it again from zero. Lock-free. */
class PeakLevel
{
public:
    /** Audio thread. Channels that are null are skipped. */
    void accumulate (const float* const* channels, int numChannels, int numSamples) noexcept;

    /** Message thread: the peak since the last call. */
    float take() noexcept { return peak.exchange (0.0f, std::memory_order_relaxed); }

private:
    std::atomic<float> peak { 0.0f };
};

} // namespace amp_ui
