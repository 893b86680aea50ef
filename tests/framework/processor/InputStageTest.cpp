/*
 * Checks the gate, the gain and the handling of non-finite samples in the input stage at 48 kHz.
 * The gate tests feed constant levels one sample at a time, so that the gate's state can be read
 * after each sample and compared with times worked out from its time constants. The gain tests
 * process whole blocks in place and compare the samples. A gain set before prepare applies from
 * the first sample, while one set afterwards ramps in.
 */
#include "framework/processor/InputStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace
{
constexpr double rate = 48000.0;

float dbToGain (float db) { return std::pow (10.0f, db / 20.0f); }

/** Runs a constant level through the stage, one sample per call, and records the gate's gain. */
struct GateRun
{
    amp_ui::InputStage stage;
    // Both vectors grow by one entry per sample and are not cleared between feed calls, so an
    // index counts samples since construction.
    std::vector<float> gains;
    std::vector<bool> open;

    explicit GateRun (float thresholdDb)
    {
        stage.setGateThresholdDecibels (thresholdDb);
        stage.prepare (rate);
    }

    float feed (float level, int samples)
    {
        float last = 0.0f;
        for (int i = 0; i < samples; ++i)
        {
            float sample = level;
            float* channels[] { &sample };
            juce::dsp::AudioBlock<float> block (channels, 1, 1);
            stage.process (block);
            gains.push_back (stage.getGateGain());
            open.push_back (stage.isGateOpen());
            last = sample;
        }
        return last;
    }
};

TEST (InputStage, GateAtItsLowestSettingPassesEvenTheQuietestSignal)
{
    GateRun run (-80.0f);
    // 1.0e-6 is -120 dB, 40 dB under the threshold, and 4800 samples (100 ms) outlast the 35 ms
    // hold. The exact comparison demands a gain of exactly 1.
    EXPECT_EQ (run.feed (1.0e-6f, 4800), 1.0e-6f);
    EXPECT_EQ (run.gains.back(), 1.0f);
}

TEST (InputStage, GateClosesAfterHoldBelowHysteresisAndReopensAboveThreshold)
{
    GateRun run (-60.0f);
    const auto loud = dbToGain (-50.0f), quiet = dbToGain (-70.0f);
    const auto closeLevel = dbToGain (-64.0f);
    // One-pole coefficient for a 40 ms release, or 1920 samples. The loop below must use the
    // detector's own recursion, since the hold is checked to the exact sample.
    const auto release = std::exp (-1.0f / (48000.0f * 0.040f));

    run.feed (loud, 4800);
    ASSERT_TRUE (run.open.back());

    // The detector releases from its settled loud level; find where it falls below -64 dB.
    float envelope = loud;
    int samplesToCross = 0;
    // Ends because the quiet level (-70 dB) lies under the closing level (-64 dB); the fall takes
    // roughly 4230 samples.
    while (envelope >= closeLevel)
    {
        envelope = release * envelope + (1.0f - release) * quiet;
        ++samplesToCross;
    }

    const auto start = run.gains.size();
    run.feed (quiet, samplesToCross + 1680 + 4800);
    // The sample that crosses starts a hold of 1680 samples (35 ms); the one after it closes.
    const auto crossedAt = start + (size_t) samplesToCross - 1;
    EXPECT_TRUE (run.open[crossedAt + 1679]) << "still holding";
    EXPECT_FALSE (run.open[crossedAt + 1680]) << "closed once the hold ran out";

    const auto closedAt = crossedAt + 1680;
    const auto closeCoeff = std::exp (-1.0f / (48000.0f * 0.090f));
    // 4320 samples are 90 ms, one time constant, so the gain should have fallen to about 0.368 of
    // its value. The extra 4800 samples fed above keep this index inside the vector.
    EXPECT_NEAR (run.gains[closedAt + 4320] / run.gains[closedAt], std::pow (closeCoeff, 4320.0f), 1.0e-3f)
        << "fades with the 90 ms time constant";

    const auto reopenStart = run.gains.size();
    run.feed (loud, 480);
    size_t reopenedAt = reopenStart;
    while (! run.open[reopenedAt])
        ++reopenedAt;

    EXPECT_LT (reopenedAt - reopenStart, 20u) << "the 1 ms detector attack crosses -60 dB within a few samples";
    const auto openCoeff = std::exp (-1.0f / (48000.0f * 0.0015f));
    // Opening approaches 1 exponentially, so the distance to 1 is what shrinks by a fixed ratio,
    // wherever the gain stood at the start. After 72 samples (1.5 ms) about 0.368 of it remains.
    const auto gapBefore = 1.0f - run.gains[reopenedAt];
    const auto gapAfter = 1.0f - run.gains[reopenedAt + 72];
    EXPECT_NEAR (gapAfter / gapBefore, std::pow (openCoeff, 72.0f), 1.0e-3f) << "opens with the 1.5 ms time constant";
}

TEST (InputStage, AppliesItsGainAndReplacesNonFiniteSamples)
{
    amp_ui::InputStage stage;
    stage.setGainDecibels (6.0f);
    stage.prepare (rate);

    float samples[] { 0.25f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -0.25f };
    float* channels[] { samples };
    juce::dsp::AudioBlock<float> block (channels, 1, 4);
    stage.process (block);

    EXPECT_FLOAT_EQ (samples[0], 0.25f * dbToGain (6.0f));
    EXPECT_EQ (samples[1], 0.0f);
    EXPECT_EQ (samples[2], 0.0f);
    // Correct gain after a NaN and an infinity shows that neither lingers in the stage.
    EXPECT_FLOAT_EQ (samples[3], -0.25f * dbToGain (6.0f));
}

TEST (InputStage, GainRampsLinearlyOverFifteenMillisecondsAndThenHolds)
{
    amp_ui::InputStage stage;
    stage.prepare (rate);
    stage.setGainDecibels (6.0f);

    // Blocks that end inside the ramp, at its end and after it; the last sample overflows.
    std::vector<float> samples (2000, 0.5f);
    samples.back() = std::numeric_limits<float>::max();
    for (const auto& [start, length] : { std::pair { 0, 500 }, std::pair { 500, 220 }, std::pair { 720, 1280 } })
    {
        float* channels[] { samples.data() + start };
        juce::dsp::AudioBlock<float> block (channels, 1, (size_t) length);
        stage.process (block);
    }

    const auto target = dbToGain (6.0f);
    // The first sample already moves by 1/720 of the way and sample 719 reaches the target, 15 ms
    // in. At i = 359 the factor is about 1.498, halfway from 1 to 1.995.
    for (int i = 0; i < 720; ++i)
        ASSERT_NEAR (samples[(size_t) i], 0.5f * (1.0f + (target - 1.0f) * (float) (i + 1) / 720.0f), 1.0e-4f) << i;
    for (int i = 720; i < 1999; ++i)
        ASSERT_FLOAT_EQ (samples[(size_t) i], 0.5f * target) << i;
    // The input is finite and only the product overflows to infinity, so the check has to come
    // after the gain.
    EXPECT_EQ (samples.back(), 0.0f) << "a product that overflows is no finite sample";
}

} // namespace
