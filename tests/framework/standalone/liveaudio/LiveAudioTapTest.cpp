/*
 * Checks what the live audio tap does with device buffers on their way in and out: it meters
 * peaks, feeds a mono mix to the tuner and fades the output when muted. Each test passes
 * constant-level blocks through the capture or output call, then reads the meters, the tuner feed
 * or the altered samples. The last test runs both calls with the feed and the mute switched on and
 * counts allocations.
 */
#include "framework/standalone/liveaudio/LiveAudioTap.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using amp_ui::LiveAudioTap;
using amp_ui::OutputMute;

/** A stereo device buffer whose channels hold constant levels. */
struct StereoBlock
{
    StereoBlock (int samples, float left, float right)
        : leftSamples ((size_t) samples, left), rightSamples ((size_t) samples, right) {}

    float* const* channels() { return pointers; }
    const float* const* readChannels() { return pointers; }

    std::vector<float> leftSamples, rightSamples;
    // Declared after the vectors because members are initialised in declaration order and these
    // pointers need the finished buffers. A copied block would still point at the samples of the
    // original.
    float* pointers[2] { leftSamples.data(), rightSamples.data() };
};

TEST (LiveAudioTap, MetersTheHighestSampleOfEitherChannelUntilTaken)
{
    LiveAudioTap tap;
    StereoBlock quiet (64, 0.1f, -0.2f), loud (64, 0.05f, -1.25f);
    // Peaks are absolute values held across calls: the blocks reach 0.2, 1.25 and 0.2, so 1.25
    // remains, neither clipped to 1 nor replaced by the quieter last block.
    tap.captureInput (quiet.readChannels(), 2, 64);
    tap.captureInput (loud.readChannels(), 2, 64);
    tap.captureInput (quiet.readChannels(), 2, 64);

    EXPECT_FLOAT_EQ (tap.inputPeak.take(), 1.25f);
    EXPECT_FLOAT_EQ (tap.inputPeak.take(), 0.0f) << "taking starts the peak again";
    EXPECT_FLOAT_EQ (tap.outputPeak.take(), 0.0f) << "the output has its own meter";

    // A null channel is passed over and the other one still counts: its -0.2 reads as 0.2.
    const float* withMissingChannel[] { nullptr, quiet.rightSamples.data() };
    tap.captureInput (withMissingChannel, 2, 64);
    EXPECT_FLOAT_EQ (tap.inputPeak.take(), 0.2f);
}

TEST (LiveAudioTap, FeedsTheTunerTheMonoMixOnlyWhileItListens)
{
    LiveAudioTap tap;
    StereoBlock block (100, 0.5f, 0.1f);
    std::vector<float> received (400, -1.0f);

    // Audio captured before listening starts is not queued, which is why the later read gives
    // exactly two blocks of 100.
    tap.captureInput (block.readChannels(), 2, 100);
    EXPECT_EQ (tap.tunerFeed.read (received.data(), 400), 0);

    tap.tunerFeed.setListening (true);
    tap.captureInput (block.readChannels(), 2, 100);
    tap.captureInput (block.readChannels(), 2, 100);
    ASSERT_EQ (tap.tunerFeed.read (received.data(), 400), 200);
    // The mix is the mean of both channels: (0.5 + 0.1) / 2 = 0.3.
    EXPECT_FLOAT_EQ (received[0], 0.3f);
    EXPECT_FLOAT_EQ (received[199], 0.3f);

    tap.captureInput (block.readChannels(), 2, 100);
    tap.tunerFeed.discardWaiting();
    EXPECT_EQ (tap.tunerFeed.read (received.data(), 400), 0);
}

TEST (LiveAudioTap, TunerFeedDropsWhatDoesNotFitRatherThanWait)
{
    amp_ui::TunerFeed feed (256);
    feed.setListening (true);
    StereoBlock block (200, 0.5f, 0.5f);
    // The two writes offer 400 samples to a ring with room for 255, so the second block is kept
    // only in part.
    feed.write (block.readChannels(), 2, 200);
    feed.write (block.readChannels(), 2, 200);

    std::vector<float> received (512);
    EXPECT_EQ (feed.read (received.data(), 512), 255) << "the ring holds its capacity less one";
}

TEST (LiveAudioTap, MutedOutputFadesToSilenceAndBackWithoutAJump)
{
    LiveAudioTap tap;
    // Each run gets a new block of ones, so the returned samples are the gain that was applied.
    const auto run = [&tap] (int samples)
    {
        StereoBlock block (samples, 1.0f, 1.0f);
        tap.processOutput (block.channels(), 2, samples);
        return block.leftSamples;
    };

    EXPECT_EQ (run (64).back(), 1.0f);

    tap.outputMute.setMuted (true);
    const auto fading = run (OutputMute::fadeSamples + 64);
    for (size_t i = 1; i < fading.size(); ++i)
        EXPECT_LE (fading[i - 1] - fading[i], 1.0f / OutputMute::fadeSamples + 1.0e-6f);
    // Silence is reached on the last sample of the fade, since its first sample is already one
    // step down.
    EXPECT_EQ (fading[OutputMute::fadeSamples - 1], 0.0f);
    EXPECT_EQ (fading.back(), 0.0f);
    // Clears the peak left by the start of the fade, which would otherwise hide the silence of the
    // next block.
    tap.outputPeak.take();
    run (64);
    EXPECT_EQ (tap.outputPeak.take(), 0.0f) << "the output meter shows the silence that is heard";

    tap.outputMute.setMuted (false);
    const auto returning = run (OutputMute::fadeSamples + 64);
    EXPECT_NEAR (returning[0], 1.0f / OutputMute::fadeSamples, 1.0e-6f);
    EXPECT_EQ (returning.back(), 1.0f);
}

TEST (LiveAudioTap, AudioThreadSideAllocatesNothing)
{
    LiveAudioTap tap;
    tap.tunerFeed.setListening (true);
    tap.outputMute.setMuted (true);
    StereoBlock block (512, 0.5f, -0.5f);

    // Counting starts after the setup, whose vectors do allocate.
    test_support::AllocationCounter allocations;
    for (int i = 0; i < 200; ++i)
    {
        tap.captureInput (block.readChannels(), 2, 512);
        tap.processOutput (block.channels(), 2, 512);
    }
    EXPECT_EQ (allocations.count(), 0u);
}

} // namespace
