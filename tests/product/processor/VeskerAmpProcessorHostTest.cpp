/*
 * Plays a synthetic guitar through the whole processor as a host would: set a bus layout, prepare,
 * wait for the impulse responses, then call processBlock on 128-sample blocks. The tests look at
 * allocations in the audio call, at finite and bounded output under random automation, at state
 * round trips and at mono against stereo input. The signal depends on the sample index alone, so
 * two renders get identical input and their outputs can be compared bit for bit.
 */
#include "product/processor/VeskerAmpProcessor.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ParameterValues.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 128;

/** A guitar-like test signal: decaying harmonics restruck every 400 ms. */
float guitarSample (juce::int64 n)
{
    // 19200 samples are 0.4 s at 48 kHz, which holds 44 whole cycles of 110 Hz, so the sines meet
    // the restart near zero and without a jump in phase.
    const auto t = (double) (n % 19200) / rate;
    const auto envelope = std::exp (-4.0 * t);
    double sum = 0.0;
    for (int h = 1; h <= 6; ++h)
        sum += std::sin (juce::MathConstants<double>::twoPi * 110.0 * h * t) / h;
    // The harmonic weights 1 + 1/2 + ... + 1/6 add up to 2.45, so the factor 0.4 holds the peak
    // under 0.98.
    return (float) (0.4 * envelope * sum);
}

// Returns void because gtest's ASSERT macros need that. The layout has to be in place before
// prepareToPlay, which prepares for the channels it finds.
void preparePlaying (VeskerAmpProcessor& processor, const juce::AudioChannelSet& input = juce::AudioChannelSet::mono())
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (processor.setBusesLayout (layout));
    processor.prepareToPlay (rate, blockSize);
    // Without this wait a render could start before the cabinets are in, and two renders would
    // differ by loader timing.
    ASSERT_TRUE (processor.getIrLoader().waitUntilLoaded (10000));
}

void fill (juce::AudioBuffer<float>& buffer, juce::int64 start, int guitarChannels = 1)
{
    // Clears both channels first: processBlock leaves its output in this buffer, and with mono
    // input channel 1 would otherwise carry the last block's output back in.
    buffer.clear();
    for (int c = 0; c < guitarChannels; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, guitarSample (start + i));
}

/** Renders the guitar through the processor, with the parameter moves due at each block. */
juce::AudioBuffer<float> render (VeskerAmpProcessor& processor, int blocks, int guitarChannels = 1,
                                 const std::function<void (int block)>& movesAtBlock = {})
{
    // Two channels even for mono input, because the output bus is stereo and shares the buffer.
    juce::AudioBuffer<float> output (2, blocks * blockSize), buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int b = 0; b < blocks; ++b)
    {
        if (movesAtBlock)
            movesAtBlock (b);

        fill (buffer, (juce::int64) b * blockSize, guitarChannels);
        processor.processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            output.copyFrom (c, b * blockSize, buffer, c, 0, blockSize);
    }
    return output;
}

TEST (VeskerAmpProcessorHost, ProcessBlockAllocatesNothingAfterPrepareEvenWhileSwitching)
{
    VeskerAmpProcessor processor;
    preparePlaying (processor);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // Ten moves for 400 blocks, one at every 40th, so b / 40 runs from 0 to 9 and must not outgrow
    // this table.
    const std::pair<const char*, float> moves[] {
        { "os_factor", 2.0f }, { "os_mode", 1.0f }, { "vesker_channel", 0.0f }, { "vesker_gain", 9.0f },
        { "gate_threshold", -40.0f }, { "ir_blend", 0.6f }, { "cab_bypass", 1.0f }, { "post_lpf", 4000.0f },
        { "os_factor", 0.0f }, { "ir_phase_invert", 1.0f },
    };

    std::size_t allocations = 0;
    for (int b = 0; b < 400; ++b)
    {
        if (b % 40 == 0)
            test_support::setPlainValue (processor, moves[b / 40].first, moves[b / 40].second);

        fill (buffer, (juce::int64) b * blockSize);
        // Made after the parameter move and the fill, so that the count covers processBlock alone.
        test_support::AllocationCounter counter;
        processor.processBlock (buffer, midi);
        allocations += counter.count();
    }

    EXPECT_EQ (allocations, 0u);
}

TEST (VeskerAmpProcessorHost, RandomAutomationOfEveryParameterKeepsTheOutputFiniteAndBounded)
{
    VeskerAmpProcessor processor;
    preparePlaying (processor);

    // The fixed seed repeats the same automation from run to run.
    std::mt19937 random (1234);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    auto peak = 0.0f;

    for (int b = 0; b < 1500; ++b)
    {
        // The two skipped indices are ir_a_stock and ir_b_stock. They are positions in the
        // parameter list, so a parameter inserted ahead of them shifts these numbers.
        for (auto* parameter : processor.getParameters())
            if (parameter->getParameterIndex() != 13 && parameter->getParameterIndex() != 14)  // stock loads are slow
                parameter->setValueNotifyingHost (unit (random));

        fill (buffer, (juce::int64) b * blockSize);
        processor.processBlock (buffer, midi);

        // Looks at the samples one by one, since a NaN compares false and could slip past the peak
        // below.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << "block " << b;
        peak = juce::jmax (peak, buffer.getMagnitude (0, blockSize));
    }

    // 64 is about 36 dB above full scale.
    EXPECT_LT (peak, 64.0f) << "+24 dB in and out on a saturated amplifier stays within bounds";
}

TEST (VeskerAmpProcessorHost, SavedStateReproducesTheRenderedAudioSampleForSample)
{
    VeskerAmpProcessor original;
    // All seven values differ from the defaults, so a setting lost in the saved state leaves the
    // restored processor at another value.
    test_support::setPlainValue (original, "vesker_channel", 0.0f);
    test_support::setPlainValue (original, "vesker_gain", 8.5f);
    test_support::setPlainValue (original, "vesker_treble", 3.0f);
    test_support::setPlainValue (original, "ir_a_stock", 2.0f);
    test_support::setPlainValue (original, "ir_blend", 0.3f);
    test_support::setPlainValue (original, "post_hpf", 120.0f);
    test_support::setPlainValue (original, "output_level", -4.0f);

    juce::MemoryBlock state;
    original.getStateInformation (state);

    VeskerAmpProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());

    preparePlaying (original);
    preparePlaying (restored);
    // 200 blocks are 25600 samples, a little more than one 400 ms note, so the restrike is
    // rendered too.
    const auto expected = render (original, 200);
    const auto actual = render (restored, 200);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_EQ (actual.getSample (c, i), expected.getSample (c, i)) << "channel " << c << " sample " << i;
}

TEST (VeskerAmpProcessorHost, MonoInputSoundsExactlyAsTheSameGuitarOnBothStereoInputs)
{
    // The mono layout carries one channel through the chain and copies it out at the end; it must
    // be indistinguishable from running both channels, through switches and cabinet moves too.
    VeskerAmpProcessor mono, stereo;
    preparePlaying (mono);
    preparePlaying (stereo, juce::AudioChannelSet::stereo());

    // Builds the same schedule for either processor. The returned function holds a reference, so
    // the processor must outlive the render.
    const auto movesFor = [] (VeskerAmpProcessor& processor)
    {
        return [&processor] (int block)
        {
            if (block == 60)
                test_support::setPlainValue (processor, "os_factor", 2.0f);
            if (block == 120)
                test_support::setPlainValue (processor, "vesker_channel", 0.0f);
            if (block == 180)
                test_support::setPlainValue (processor, "ir_blend", 0.7f);
        };
    };

    // Stereo gets the guitar on both inputs, mono on channel 0, yet both output channels must
    // match exactly.
    const auto expected = render (stereo, 240, 2, movesFor (stereo));
    const auto actual = render (mono, 240, 1, movesFor (mono));

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_EQ (actual.getSample (c, i), expected.getSample (c, i)) << "channel " << c << " sample " << i;
}

} // namespace
