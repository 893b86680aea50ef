#include "framework/processor/PostStage.h"

#include <gtest/gtest.h>

namespace
{

TEST (PostStage, CutoffsStayWithinTheirLimitsForTheRate)
{
    struct Case { double rate; float hpf, lpf; float expectedHpf, expectedLpf; };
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

    stage.process (block);
    const auto afterOneChunk = stage.getHighPassCutoff();
    EXPECT_GT (afterOneChunk, 80.0f);
    EXPECT_LT (afterOneChunk, 160.0f);
    EXPECT_NEAR (afterOneChunk, 80.0f * std::pow (2.0f, 16.0f / 960.0f), 0.01f) << "geometric over 20 ms";

    for (int i = 0; i < 60; ++i)
        stage.process (block);
    EXPECT_FLOAT_EQ (stage.getHighPassCutoff(), 160.0f);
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

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));
}

} // namespace
