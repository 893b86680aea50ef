/*
 * Checks that a mono input heard through stereo impulse responses gives exactly what the same
 * signal on both inputs gives, even while responses are swapped, and that processing allocates
 * nothing around such swaps. Two processors are prepared alike except for their input layout,
 * render the same generated signal block by block, and have their outputs compared sample by
 * sample. The responses are written once to temporary files that the tests share. An exact match
 * needs both renders to take up a response at the same block, so each load is waited for before
 * audio goes on.
 */
#include "tests/support/AllocationCounter.h"
#include "tests/support/ParameterValues.h"
#include "tests/support/TestAmpProcessor.h"
#include "tests/support/TestWavFiles.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using test_support::TestAmpProcessor;
using Slot = amp_dsp::DualIRLoader::Slot;

constexpr int blockSize = 128;
constexpr int delaySamples = 100;

/** A stereo response whose right channel is its left delayed by 100 samples, and its left alone
    as the mono response. */
struct ResponseFiles
{
    juce::TemporaryFile monoA { ".wav" }, stereoA { ".wav" }, monoB { ".wav" }, stereoB { ".wav" };

    ResponseFiles()
    {
        write (monoA, stereoA, 1);
        write (monoB, stereoB, 2);
    }

    const juce::File& file (Slot slot, bool stereo) const
    {
        if (slot == Slot::A)
            return stereo ? stereoA.getFile() : monoA.getFile();
        return stereo ? stereoB.getFile() : monoB.getFile();
    }

private:
    // Noise decaying with a time constant of 300 samples fills the first 2000 of 3000 samples, so
    // the right channel's copy, 100 samples later, ends at 2100 and loses nothing. The seed makes
    // A and B differ but keeps each the same in every run.
    static void write (const juce::TemporaryFile& mono, const juce::TemporaryFile& stereo, int seed)
    {
        juce::Random random (seed);
        juce::AudioBuffer<float> response (2, 3000);
        response.clear();
        for (int n = 0; n < 2000; ++n)
            response.setSample (0, n, 0.5f * (random.nextFloat() - 0.5f) * (float) std::exp (-n / 300.0));
        response.copyFrom (1, delaySamples, response, 0, 0, 3000 - delaySamples);

        const juce::AudioBuffer<float> left (response.getArrayOfWritePointers(), 1, 3000);
        EXPECT_TRUE (test_support::TestWavFiles::write (mono.getFile(), left, 48000.0, 32));
        EXPECT_TRUE (test_support::TestWavFiles::write (stereo.getFile(), response, 48000.0, 32));
    }
};

// Built on first use and kept until the program ends, when the temporary files are deleted. In the
// allocation test the first use falls in the preparation, outside the counted stretch.
const ResponseFiles& responseFiles()
{
    static const ResponseFiles files;
    return files;
}

// The bus layout has to be set before the processor is prepared. The wait at the end means that
// the first rendered block already has both responses.
void preparePlaying (TestAmpProcessor& processor, int inputs, bool stereoA, bool stereoB, float blend)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (inputs == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (processor.setBusesLayout (layout));
    test_support::setPlainValue (processor, "ir_blend", blend);
    processor.getIrLoader().loadFile (Slot::A, responseFiles().file (Slot::A, stereoA));
    processor.getIrLoader().loadFile (Slot::B, responseFiles().file (Slot::B, stereoB));
    processor.prepareToPlay (48000.0, blockSize);
    ASSERT_TRUE (processor.getIrLoader().waitUntilLoaded (60000));
}

/** A guitar-like signal on the first `inputs` channels; each block's moves come first. */
juce::AudioBuffer<float> render (TestAmpProcessor& processor, int inputs, int blocks,
                                 const std::function<void (TestAmpProcessor&, int block)>& movesAtBlock = {})
{
    // The buffer has two channels even for a mono input, because the stereo output comes back in
    // it. The second channel is then silent on the way in.
    juce::AudioBuffer<float> output (2, blocks * blockSize), buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int b = 0; b < blocks; ++b)
    {
        if (movesAtBlock)
            movesAtBlock (processor, b);

        buffer.clear();
        for (int i = 0; i < blockSize; ++i)
        {
            const auto n = b * blockSize + i;
            // The decay starts anew every 9600 samples, which is 75 blocks or 0.2 seconds at 48
            // kHz, so a long render keeps sending fresh signal through the responses.
            const auto x = 0.3f * (float) (std::sin (0.031 * n) * std::exp (-(n % 9600) / 3000.0));
            for (int c = 0; c < inputs; ++c)
                buffer.setSample (c, i, x);
        }
        processor.processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            output.copyFrom (c, b * blockSize, buffer, c, 0, blockSize);
    }
    return output;
}

// Stops at the first mismatch instead of reporting thousands. The length is taken from the
// expected output, so the other must be at least as long.
void expectSameSampleForSample (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected)
{
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_EQ (actual.getSample (c, i), expected.getSample (c, i)) << "channel " << c << ", sample " << i;
}

float largestChannelDifference (const juce::AudioBuffer<float>& output)
{
    auto largest = 0.0f;
    for (int i = 0; i < output.getNumSamples(); ++i)
        largest = juce::jmax (largest, std::abs (output.getSample (0, i) - output.getSample (1, i)));
    return largest;
}

//==============================================================================
struct ResponseCase
{
    bool stereoA, stereoB;
    float blend;

    // Blend 0 plays A alone and blend 1 plays B alone, so a stereo response in A at blend 1 is not
    // heard.
    bool stereoHeard() const { return (stereoA && blend < 1.0f) || (stereoB && blend > 0.0f); }
};

// Also supplies the test names, hence letters and digits only: a blend of 0.5 becomes 5, as in
// MonoAStereoBBlend5.
void PrintTo (const ResponseCase& c, std::ostream* os)
{
    *os << (c.stereoA ? "StereoA" : "MonoA") << (c.stereoB ? "StereoB" : "MonoB") << "Blend" << (int) (c.blend * 10);
}

class MonoInputWithStereoResponses : public testing::TestWithParam<ResponseCase> {};

TEST_P (MonoInputWithStereoResponses, SoundExactlyAsTheSameSignalOnBothInputs)
{
    const auto& c = GetParam();
    TestAmpProcessor mono, stereo;
    preparePlaying (mono, 1, c.stereoA, c.stereoB, c.blend);
    preparePlaying (stereo, 2, c.stereoA, c.stereoB, c.blend);

    const auto expected = render (stereo, 2, 80);
    const auto actual = render (mono, 1, 80);
    expectSameSampleForSample (actual, expected);

    if (c.stereoHeard())
        EXPECT_GT (largestChannelDifference (actual), 1.0e-3f) << "the right channel is the left delayed";
    else
        EXPECT_EQ (largestChannelDifference (actual), 0.0f);
}

std::vector<ResponseCase> everyResponsePairAndBlend()
{
    std::vector<ResponseCase> cases;
    for (auto stereoA : { false, true })
        for (auto stereoB : { false, true })
            for (auto blend : { 0.0f, 0.5f, 1.0f })
                cases.push_back ({ stereoA, stereoB, blend });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (Responses, MonoInputWithStereoResponses, testing::ValuesIn (everyResponsePairAndBlend()),
                          [] (const testing::TestParamInfo<ResponseCase>& row)
                          {
                              std::ostringstream name;
                              PrintTo (row.param, &name);
                              return name.str();
                          });

TEST (MonoInputWithStereoResponses, FollowTheStereoInputWhileSlotsCrossfadeBetweenMonoAndStereoResponses)
{
    const auto moves = [] (TestAmpProcessor& processor, int block)
    {
        const auto load = [&processor] (Slot slot, bool stereoResponse)
        {
            processor.getIrLoader().loadFile (slot, responseFiles().file (slot, stereoResponse));
            // Without the wait, the load could finish at a different block in each of the two
            // renders, and their outputs would no longer match.
            ASSERT_TRUE (processor.getIrLoader().waitUntilLoaded (60000));
        };

        if (block == 30)
            load (Slot::B, true);
        if (block == 70)
            load (Slot::B, false);
        // Block 75 begins 640 samples after block 70, inside the 960-sample crossfade that B is
        // still in.
        if (block == 75)
            load (Slot::A, true); // while B still fades out its stereo response
        if (block == 120)
            load (Slot::A, false);
    };

    TestAmpProcessor mono, stereo;
    preparePlaying (mono, 1, false, false, 0.5f);
    preparePlaying (stereo, 2, false, false, 0.5f);

    const auto expected = render (stereo, 2, 360, moves);
    const auto actual = render (mono, 1, 360, moves);
    EXPECT_GT (largestChannelDifference (actual), 1.0e-3f);

    // Exact while both channels run. Half a second after the last stereo response has gone, the
    // mono input returns to one channel, while the stereo input keeps rounding differences
    // between its channels.
    const auto lastStereoSample = (120 + 1) * blockSize + 24000;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < expected.getNumSamples(); ++i)
        {
            if (i < lastStereoSample)
                ASSERT_EQ (actual.getSample (c, i), expected.getSample (c, i)) << "channel " << c << ", sample " << i;
            else
                ASSERT_NEAR (actual.getSample (c, i), expected.getSample (c, i), 1.0e-6f) << "channel " << c << ", sample " << i;
        }

    // A's crossfade to its mono response ends 960 samples after block 120.
    for (int i = 130 * blockSize + 24000; i < actual.getNumSamples(); ++i)
        ASSERT_EQ (actual.getSample (0, i), actual.getSample (1, i)) << "back on one channel at sample " << i;
}
TEST (MonoInputWithStereoResponses, GoingOverToBothChannelsAndBackAllocatesNothing)
{
    TestAmpProcessor processor;
    preparePlaying (processor, 1, false, false, 0.5f);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // Each call counts for itself, and files are loaded between the calls, so what loading
    // allocates is not counted.
    const auto play = [&] (int blocks, const char* what)
    {
        test_support::AllocationCounter allocations;
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (0, i, 0.1f * (float) std::sin (0.02 * (b * blockSize + i)));
            processor.processBlock (buffer, midi);
        }
        EXPECT_EQ (allocations.count(), 0u) << what;
    };

    play (20, "one channel");
    processor.getIrLoader().loadFile (Slot::B, responseFiles().file (Slot::B, true));
    ASSERT_TRUE (processor.getIrLoader().waitUntilLoaded (60000));
    play (20, "going over to both channels");
    processor.getIrLoader().loadFile (Slot::B, responseFiles().file (Slot::B, false));
    ASSERT_TRUE (processor.getIrLoader().waitUntilLoaded (60000));
    // This stretch has to be long: 960 samples of crossfade and 24000 more come to 24960, or 195
    // blocks, before the second channel stops.
    play (250, "back to one channel");
}
} // namespace
