/*
 * Checks the cutoff limits, parameter glides and sample values of the post stage, which filters a
 * block in place and then applies an output gain. Targets set before prepare are in force straight
 * after it; targets set later are approached gradually while blocks are processed. The main test
 * runs the stage beside a plain reference built from JUCE's filters and smoothers, and both must
 * receive the same block boundaries and target changes.
 */
#include "framework/processor/PostStage.h"

#include <gtest/gtest.h>

namespace
{

TEST (PostStage, CutoffsStayWithinTheirLimitsForTheRate)
{
    struct Case { double rate; float hpf, lpf; float expectedHpf, expectedLpf; };
    // The low-pass is also limited to 0.45 times the rate: 0.45 * 32000 = 14400 replaces 18000,
    // while at 44100 Hz the limit of 19845 leaves 12000 alone. In the last case 10 and 100 are
    // raised to the lowest allowed values, 40 and 3000.
    const Case cases[] {
        { 44100.0, 200.0f, 12000.0f, 200.0f, 12000.0f },
        { 32000.0, 80.0f, 18000.0f, 80.0f, 14400.0f },
        { 48000.0, 10.0f, 100.0f, 40.0f, 3000.0f },  // the parameter clamps come first
    };

    for (const auto& c : cases)
    {
        amp_ui::PostStage stage;
        stage.setHighPassHz (c.hpf);
        stage.setLowPassHz (c.lpf);
        stage.prepare ({ c.rate, 512, 2 });
        EXPECT_FLOAT_EQ (stage.getHighPassCutoff(), c.expectedHpf) << c.rate;
        EXPECT_FLOAT_EQ (stage.getLowPassCutoff(), c.expectedLpf) << c.rate;
    }
}

TEST (PostStage, CutoffGlidesInSixteenSampleSteps)
{
    amp_ui::PostStage stage;
    stage.prepare ({ 48000.0, 512, 1 });
    stage.setHighPassHz (160.0f);

    juce::AudioBuffer<float> buffer (1, 16);
    buffer.clear();
    juce::dsp::AudioBlock<float> block (buffer);

    // One block of 16 samples is a single step of the glide, so the getter shows the value after
    // exactly one step.
    stage.process (block);
    const auto afterOneChunk = stage.getHighPassCutoff();
    EXPECT_GT (afterOneChunk, 80.0f);
    EXPECT_LT (afterOneChunk, 160.0f);
    // The glide from 80 to 160 Hz takes 960 samples, so one step multiplies by 2^(1/60), giving
    // about 80.93 Hz.
    EXPECT_NEAR (afterOneChunk, 80.0f * std::pow (2.0f, 16.0f / 960.0f), 0.01f) << "geometric over 20 ms";

    // Sixty steps cover the 960 samples; with the one above, the glide has ended and rests on its
    // target.
    for (int i = 0; i < 60; ++i)
        stage.process (block);
    EXPECT_FLOAT_EQ (stage.getHighPassCutoff(), 160.0f);
}

/** The post stage as its parts describe it: every 16 samples the cutoffs' next values, then
    JUCE's three filters over the chunk one after another, then the output gain. */
struct ChunkByChunkPostStage
{
    explicit ChunkByChunkPostStage (const juce::dsp::ProcessSpec& spec)
    {
        for (auto* filter : { &subsonic, &highPass, &lowPass })
        {
            filter->prepare (spec);
            // 1/sqrt(2) gives the Butterworth response, with no peak at the cutoff.
            filter->setResonance (0.70710678f);
        }

        subsonic.setType (juce::dsp::StateVariableTPTFilterType::highpass);
        subsonic.setCutoffFrequency (12.0f);
        highPass.setType (juce::dsp::StateVariableTPTFilterType::highpass);
        lowPass.setType (juce::dsp::StateVariableTPTFilterType::lowpass);

        // Cutoffs glide over 20 ms and the gain over 15 ms, which is 960 and 720 samples at 48
        // kHz.
        for (auto* smoother : { &hpf, &lpf })
            smoother->reset ((int) (spec.sampleRate * 0.02));
        hpf.setCurrentAndTargetValue (80.0f);
        lpf.setCurrentAndTargetValue (12000.0f);
        gain.reset ((int) (spec.sampleRate * 0.015));
        gain.setCurrentAndTargetValue (1.0f);
        highPass.setCutoffFrequency (80.0f);
        lowPass.setCutoffFrequency (12000.0f);
    }

    void process (juce::dsp::AudioBlock<float>& block)
    {
        for (size_t start = 0; start < block.getNumSamples(); start += 16)
        {
            const auto count = std::min ((size_t) 16, block.getNumSamples() - start);
            // skip returns the value after count steps, so the whole chunk is filtered with the
            // cutoff due at its end. Chunks restart with each block: one of 37 samples is cut into
            // 16, 16 and 5.
            highPass.setCutoffFrequency (hpf.skip ((int) count));
            lowPass.setCutoffFrequency (lpf.skip ((int) count));

            auto chunk = block.getSubBlock (start, count);
            juce::dsp::ProcessContextReplacing<float> context (chunk);
            for (auto* filter : { &subsonic, &highPass, &lowPass })
                filter->process (context);

            for (size_t i = 0; i < count; ++i)
            {
                // The gain advances once per sample, not once per channel, so all channels share
                // the same value.
                const auto g = gain.getNextValue();
                for (size_t c = 0; c < chunk.getNumChannels(); ++c)
                    chunk.getChannelPointer (c)[i] *= g;
            }
        }
    }

    juce::dsp::StateVariableTPTFilter<float> subsonic, highPass, lowPass;
    // Multiplicative smoothing works by ratios and cannot handle zero, hence the initial 1.
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative> hpf { 1.0f }, lpf { 1.0f };
    juce::LinearSmoothedValue<float> gain { 0.0f };
};

TEST (PostStage, GivesTheSamplesOfJucesFiltersRunChunkByChunkWhileEverythingGlides)
{
    const juce::dsp::ProcessSpec spec { 48000.0, 512, 2 };
    amp_ui::PostStage stage;
    stage.prepare (spec);
    ChunkByChunkPostStage reference (spec);

    // A burst, then silence long enough for the filters' states to fall below JUCE's snap to zero.
    juce::AudioBuffer<float> signal (2, 48000);
    signal.clear();
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 4800; ++i)
            signal.setSample (c, i, 0.5f * (float) std::sin (0.05 * i * (c + 1)) * (float) std::sin (0.0007 * i));

    // A deep copy, since both signals are processed in place.
    auto expected = signal;
    const int blockSizes[] { 128, 37, 512, 1, 100 };
    for (int start = 0, b = 0; start < signal.getNumSamples(); ++b)
    {
        // Targets change after 128 + 37 + 512 = 677 samples, on both sides before the same block.
        // That block holds one sample, so the glides begin with a chunk of a single sample and run
        // on across uneven blocks.
        if (b == 3)
        {
            stage.setHighPassHz (190.0f);
            stage.setLowPassHz (3500.0f);
            stage.setOutputDecibels (-9.0f);
            reference.hpf.setTargetValue (190.0f);
            reference.lpf.setTargetValue (3500.0f);
            reference.gain.setTargetValue (juce::Decibels::decibelsToGain (-9.0f));
        }

        const auto n = std::min (blockSizes[b % 5], signal.getNumSamples() - start);
        auto ours = juce::dsp::AudioBlock<float> (signal).getSubBlock ((size_t) start, (size_t) n);
        auto theirs = juce::dsp::AudioBlock<float> (expected).getSubBlock ((size_t) start, (size_t) n);
        stage.process (ours);
        reference.process (theirs);
        start += n;
    }

    // Exact equality: the stage may compute differently, but has to round like the reference, also
    // while the filter states decay in the silence.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < signal.getNumSamples(); ++i)
            ASSERT_EQ (signal.getSample (c, i), expected.getSample (c, i)) << "channel " << c << ", sample " << i;
}

TEST (PostStage, NonFiniteSamplesLeaveTheOutputAsZero)
{
    amp_ui::PostStage stage;
    stage.prepare ({ 48000.0, 512, 2 });

    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    buffer.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
    buffer.setSample (1, 20, std::numeric_limits<float>::infinity());
    juce::dsp::AudioBlock<float> block (buffer);
    stage.process (block);

    // The filters are recursive, so a NaN that got into their state would spoil the samples after
    // it too. The loop therefore covers the whole buffer, not just the two poisoned positions.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));
}

} // namespace
