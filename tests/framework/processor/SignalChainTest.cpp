/*
 * Runs the whole processor, from input gate through engine and cabinets to the post stage, and
 * checks the result at its outputs. Most tests set up a bus layout, prepare, wait for the cabinets
 * to load and then call processBlock on a generated tone. The processor's spy engine shows which
 * specs and meter value passed between the two, and a counter shows how often engine parameters
 * were updated. One test leaves the engine out and compares the output with a separate post stage.
 */
#include "framework/processor/PostStage.h"
#include "tests/support/TestAmpProcessor.h"
#include "tests/support/ParameterValues.h"

#include <gtest/gtest.h>

namespace
{
using test_support::TestAmpProcessor;

constexpr double rate = 48000.0;
constexpr int blockSize = 256;

// Passing block * blockSize as offset continues the sine without a jump between blocks. The second
// channel has twice the frequency of the first, so mixed-up channels show.
juce::AudioBuffer<float> tone (int channels, int samples, int offset = 0)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, 0.3f * (float) std::sin (0.05 * (i + offset) * (c + 1)));
    return buffer;
}

// Returns void because gtest's ASSERT macros need that.
void prepare (TestAmpProcessor& processor, const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    ASSERT_TRUE (processor.setBusesLayout (layout));
    processor.prepareToPlay (rate, blockSize);
    // Without the wait, a cabinet could finish loading between two blocks and change the sound in
    // the middle of a test.
    ASSERT_TRUE (processor.getIrLoader().waitUntilLoaded (10000));
}

TEST (SignalChain, PrepareClampsAnUnusableRateAndATinyBlock)
{
    TestAmpProcessor processor;
    processor.prepareToPlay (800.0, 32);

    ASSERT_FALSE (processor.spy()->preparedSpecs.empty());
    const auto spec = processor.spy()->preparedSpecs.back();
    // 800 Hz is replaced by 48000 and the block of 32 raised to 64; the engine then sees both
    // times the default oversampling of 4, so 192000 Hz and 256 samples.
    EXPECT_DOUBLE_EQ (spec.sampleRate, 4 * 48000.0);
    EXPECT_EQ (spec.maximumBlockSize, 4u * 64u);
    // Preparing hands the engine its parameters exactly once, before any audio arrives.
    EXPECT_EQ (processor.engineParameterUpdates, 1);
    EXPECT_EQ (processor.getLatencySamples(), processor.currentLatencySamples());
}

TEST (SignalChain, MonoInputFeedsBothOutputsWithTheSameProcessedSignal)
{
    TestAmpProcessor processor;
    prepare (processor, juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo());

    juce::MidiBuffer midi;
    for (int block = 0; block < 8; ++block)
    {
        auto buffer = tone (2, blockSize, block * blockSize);
        buffer.applyGain (1, 0, blockSize, -7.0f);  // whatever the host left in the second channel
        processor.processBlock (buffer, midi);

        // The second channel went in as a different, scaled tone, so equal outputs mean that it
        // was overwritten rather than processed by itself.
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (buffer.getSample (0, i), buffer.getSample (1, i));
        EXPECT_GT (buffer.getMagnitude (0, 0, blockSize), 0.0f);
    }
}

TEST (SignalChain, ProcessesTwoChannelsAndLeavesFurtherBufferChannelsUntouched)
{
    TestAmpProcessor processor;
    prepare (processor, juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo());

    // Three channels on a stereo layout: the buffer may be wider than the buses, and the third
    // channel has to come back exactly as it went in.
    auto buffer = tone (3, blockSize);
    const auto original = tone (3, blockSize);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    for (int i = 0; i < blockSize; ++i)
        ASSERT_EQ (buffer.getSample (2, i), original.getSample (2, i));
    EXPECT_NE (buffer.getSample (0, 100), original.getSample (0, 100));
    EXPECT_NE (buffer.getSample (1, 100), original.getSample (1, 100));
}

TEST (SignalChain, WithoutAnEngineGoesFromTheGateStraightToTheCabinetsAndPostStage)
{
    TestAmpProcessor processor (false);
    // Bypassed before preparing, so the cabinets are out of the path from the first block.
    test_support::setPlainValue (processor, "cab_bypass", 1.0f);
    prepare (processor, juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo());

    // Left at its defaults, like the processor's own post stage. The outputs can match only while
    // the default input gain and gate pass the tone unchanged.
    amp_ui::PostStage reference;
    reference.prepare ({ rate, (juce::uint32) blockSize, 2 });

    juce::MidiBuffer midi;
    for (int block = 0; block < 6; ++block)
    {
        auto actual = tone (2, blockSize, block * blockSize);
        auto expected = tone (2, blockSize, block * blockSize);
        processor.processBlock (actual, midi);
        juce::dsp::AudioBlock<float> expectedBlock (expected);
        reference.process (expectedBlock);

        for (int i = 0; i < blockSize; ++i)
            ASSERT_FLOAT_EQ (actual.getSample (0, i), expected.getSample (0, i)) << "block " << block << " sample " << i;
    }

    // With no engine to report a level, the meter stays at 0.
    EXPECT_EQ (processor.engineMeter.load(), 0.0f);
}

TEST (SignalChain, StoresTheEnginesMeterAfterEveryBlock)
{
    TestAmpProcessor processor;
    prepare (processor, juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo());
    processor.spy()->meter = -2.5f;

    auto buffer = tone (2, blockSize);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.engineMeter.load(), -2.5f);
}

TEST (SignalChain, EmptyBlockStillRefreshesAndTakesUpAPendingSwitch)
{
    TestAmpProcessor processor;
    prepare (processor, juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo());
    const auto updatesBefore = processor.engineParameterUpdates;

    test_support::setPlainValue (processor, "os_factor", 2.0f);
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    // Zero samples, yet parameters must be refreshed and the requested factor applied: index 2
    // prepares the engine at 8 * 48000 = 384000 Hz.
    processor.processBlock (empty, midi);

    EXPECT_EQ (processor.engineParameterUpdates, updatesBefore + 1);
    EXPECT_DOUBLE_EQ (processor.spy()->preparedSpecs.back().sampleRate, 8 * rate);
}

TEST (SignalChain, NonFiniteInputNeitherEscapesNorSilencesLaterAudio)
{
    TestAmpProcessor processor;
    prepare (processor, juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo());

    juce::MidiBuffer midi;
    auto poisoned = tone (2, blockSize);
    poisoned.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
    poisoned.setSample (1, 20, std::numeric_limits<float>::infinity());
    processor.processBlock (poisoned, midi);

    // Starts at 1 because the poisoned block took the place of block 0, so the tone carries on in
    // phase.
    for (int block = 1; block < 20; ++block)
    {
        auto buffer = tone (2, blockSize, block * blockSize);
        processor.processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));
        // Finite samples are required from the first block after the poisoned one, but an audible
        // level only in the last, about 100 ms later. This leaves the chain time to recover, and
        // an output stuck at zero would still fail.
        if (block == 19)
        {
            EXPECT_GT (buffer.getMagnitude (0, blockSize), 0.01f) << "the chain recovered";
        }
    }
}

} // namespace
