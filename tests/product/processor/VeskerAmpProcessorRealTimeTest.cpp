/*
 * Plays three seconds of a recorded clip through the processor while parameters move, and requires
 * that no processBlock call allocates or waits on the calling thread. The suite runs once for each
 * pairing of oversampling factor, filter mode and mono or stereo input. A separate test at the end
 * exercises the two counters, because a counter that missed events would let the main test pass
 * for nothing.
 */
#include "product/processor/VeskerAmpProcessor.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ParameterValues.h"
#include "tests/support/WaitCounter.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 128;

/** The first three seconds of the demo clip. */
const juce::AudioBuffer<float>& demoClip()
{
    // A function-local static, so the file is read once and shared by all twelve cases.
    static const auto clip = []
    {
        juce::WavAudioFormat wav;
        const juce::File file (OSTRAVEL_SOURCE_DIR "/assets/demo_di.wav");
        // The stream is released into createReaderFor, which hands it to the reader; the true flag
        // deletes it if opening fails.
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
        juce::AudioBuffer<float> buffer (1, (int) rate * 3);
        reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, false);
        return buffer;
    }();
    return clip;
}

struct RealTimeCase
{
    // Position in the os_factor choices: 0, 1 and 2 stand for 2x, 4x and 8x.
    int factorIndex;
    int mode;
    bool stereoInput;
};

std::string nameOf (const RealTimeCase& c)
{
    // Shifting 2 by the index gives the factor, so { 1, 1, true } becomes 4xLinearPhaseStereoIn.
    // gtest wants test names unique and free of spaces and punctuation.
    return std::to_string (2 << c.factorIndex) + "x" + (c.mode == 0 ? "Iir" : "LinearPhase") + (c.stereoInput ? "StereoIn" : "MonoIn");
}

void PrintTo (const RealTimeCase& c, std::ostream* os)
{
    *os << nameOf (c);
}

/** What a player does while playing, one move every 100 blocks: knobs, the gate, the cabinet
    switches and a stock cabinet that the loader swaps in, and the oversampling switched away
    and back. */
void move (VeskerAmpProcessor& processor, const RealTimeCase& c, int step)
{
    // (factorIndex + 1) % 3 is a factor other than the case's own, with 2 wrapping to 0, and 1 -
    // mode flips the mode. The entry that follows each of these restores the case's setting.
    const std::pair<const char*, float> moves[] {
        { "vesker_gain", 9.0f },        { "vesker_channel", 0.0f },  { "gate_threshold", -50.0f },
        { "os_factor", (float) ((c.factorIndex + 1) % 3) },        { "os_factor", (float) c.factorIndex },
        { "ir_blend", 0.5f },           { "ir_b_stock", 2.0f },      { "cab_bypass", 1.0f },
        { "os_mode", (float) (1 - c.mode) },                       { "os_mode", (float) c.mode },
        { "cab_bypass", 0.0f },         { "ir_phase_invert", 1.0f }, { "post_lpf", 4000.0f },
        { "vesker_treble", 9.0f },      { "output_level", -6.0f },   { "input_gain", 12.0f },
    };

    // The remainder keeps any step inside the table.
    const auto& [id, value] = moves[step % (int) std::size (moves)];
    test_support::setPlainValue (processor, id, value);
}

class VeskerAmpProcessorRealTime : public testing::TestWithParam<RealTimeCase>
{
};

TEST_P (VeskerAmpProcessorRealTime, NoBlockOfTheDemoClipAllocatesOrWaitsWhateverThePlayerDoes)
{
    const auto& c = GetParam();
    VeskerAmpProcessor processor;
    // Set before prepareToPlay, so the case's oversampling is the one being prepared.
    test_support::setPlainValue (processor, "os_factor", (float) c.factorIndex);
    test_support::setPlainValue (processor, "os_mode", (float) c.mode);

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (c.stereoInput ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (processor.setBusesLayout (layout));
    processor.prepareToPlay (rate, blockSize);
    ASSERT_TRUE (processor.getIrLoader().waitUntilLoaded (10000));

    const auto& clip = demoClip();
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    // 144000 samples make 1125 blocks, so moves fall at blocks 50, 150 and so on up to 1050, as
    // steps 0 to 10.
    for (int b = 0; b < clip.getNumSamples() / blockSize; ++b)
    {
        if (b % 100 == 50)
            move (processor, c, b / 100);

        buffer.clear();
        // The second input gets the clip inverted at half level, so the two channels really
        // differ. Equal start and end gains make the ramp a constant gain.
        for (int channel = 0; channel < (c.stereoInput ? 2 : 1); ++channel)
            buffer.copyFromWithRamp (channel, 0, clip.getReadPointer (0, b * blockSize), blockSize, channel == 0 ? 1.0f : -0.5f, channel == 0 ? 1.0f : -0.5f);

        // Both counters start after the move and the copy, whose own work must not be charged to
        // the audio call.
        test_support::AllocationCounter allocations;
        test_support::WaitCounter waits;
        processor.processBlock (buffer, midi);
        ASSERT_EQ (allocations.count(), 0u) << "block " << b;
        ASSERT_EQ (waits.count(), 0u) << "block " << b;
    }
}

// Three factors times two modes times two input layouts: twelve cases.
INSTANTIATE_TEST_SUITE_P (EveryFactorModeAndInput,
                          VeskerAmpProcessorRealTime,
                          testing::Values (RealTimeCase { 0, 0, false }, RealTimeCase { 1, 0, false }, RealTimeCase { 2, 0, false },
                                           RealTimeCase { 0, 1, false }, RealTimeCase { 1, 1, false }, RealTimeCase { 2, 1, false },
                                           RealTimeCase { 0, 0, true }, RealTimeCase { 1, 0, true }, RealTimeCase { 2, 0, true },
                                           RealTimeCase { 0, 1, true }, RealTimeCase { 1, 1, true }, RealTimeCase { 2, 1, true }),
                          [] (const auto& testInfo) { return nameOf (testInfo.param); });

/** The counters themselves: they see what they are there to see. */
TEST (RealTimeCounters, SeeALockASleepAJoinAHeapBlockAndNewOnTheirOwnThreadOnly)
{
    std::mutex mutex;
    {
        test_support::WaitCounter waits;
        {
            // Taking the lock counts as one wait even though nobody else holds it; releasing it
            // adds none.
            const std::lock_guard<std::mutex> lock (mutex);
        }
        EXPECT_EQ (waits.count(), 1u);
        juce::Thread::sleep (1);
        EXPECT_EQ (waits.count(), 2u);

        // The other thread's lock must stay out of this thread's count.
        std::thread other ([&mutex] { const std::lock_guard<std::mutex> lock (mutex); });
        other.join();
        EXPECT_EQ (waits.count(), 3u) << "the join, not the other thread's lock";
    }

    test_support::AllocationCounter allocations;
    const juce::MemoryBlock heapBlock (64);
    EXPECT_GE (allocations.count(), 1u) << "JUCE's heap blocks allocate through malloc";
    // The count is cumulative, so the next check needs this value as its baseline. Neither check
    // fixes how many allocations an object takes.
    const auto afterHeapBlock = allocations.count();
    const auto text = std::make_unique<juce::String> ("through new");
    EXPECT_GT (allocations.count(), afterHeapBlock);
}

} // namespace
