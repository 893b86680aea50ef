#pragma once

#include <atomic>

namespace amp_ui
{

/** Silences the application's output while the tuner listens, fading over 256 samples each way
    so that neither the mute nor its end clicks. */
class OutputMute
{
public:
    /** Any thread. */
    void setMuted (bool shouldBeMuted) noexcept { muted.store (shouldBeMuted, std::memory_order_relaxed); }
    bool isMuted() const noexcept { return muted.load (std::memory_order_relaxed); }

    /** Audio thread, in place. Channels that are null are skipped. */
    void process (float* const* channels, int numChannels, int numSamples) noexcept;

    static constexpr int fadeSamples = 256;

private:
    std::atomic<bool> muted { false };
    float gain = 1.0f;
};

} // namespace amp_ui
