/*
 * Holds the partitioned convolver to a convolution summed directly in double precision. Seeded
 * noise makes a response and a mostly sparse input, convolveInBlocks streams the input through the
 * convolver in a chosen pattern of block sizes, and worstError compares the output with
 * directConvolution under a limit from roundingBound. The parameterised cases vary length,
 * channels, blocks and stagger; the other tests cover instruction sets, unheard stretches, reset,
 * an empty response and allocations. Comparisons with the direct sum allow for float rounding,
 * whereas two convolvers compared with each other must agree exactly.
 */
#include "framework/dsp/convolution/PartitionedConvolver.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using amp_dsp::PartitionedConvolver;

/** A decaying noise response, one independent channel per response channel. */
juce::AudioBuffer<float> decayingNoise (int channels, int length, int seed)
{
    // One generator runs on through the channels, which makes them differ, and a fixed seed makes
    // every run the same. The envelope falls from 1 to about 0.05 at the end whatever the length,
    // so late taps still count in the comparison.
    juce::Random random (seed);
    juce::AudioBuffer<float> response (channels, length);
    for (int c = 0; c < channels; ++c)
        for (int n = 0; n < length; ++n)
            response.setSample (c, n, (random.nextFloat() * 2.0f - 1.0f) * (float) std::exp (-3.0 * n / length));
    return response;
}

/** Noise at the start, then sparse clicks to beyond the response's end: every partition of
    every level meets signal, while the direct reference stays cheap. */
juce::AudioBuffer<float> probeSignal (int channels, int length, int seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> input (channels, length);
    input.clear();
    // From sample 1500 on, channel 0 clicks where n is a multiple of 997 (1994, 2991) and channel
    // 1 clicks 31 samples later (2025, 3022), so the channels never click together. As 997 is odd,
    // the clicks fall at changing offsets within blocks of a power of two.
    for (int c = 0; c < channels; ++c)
        for (int n = 0; n < length; ++n)
            if (n < 1500 || n % 997 == c * 31)
                input.setSample (c, n, random.nextFloat() * 2.0f - 1.0f);
    return input;
}

/** Output channel c as the convolver defines it, summed directly in double precision. */
std::vector<double> directConvolution (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& response, int outputChannel)
{
    // An output channel beyond the last input or response channel takes the last one: output 1 of
    // a mono input reads channel min(1, 0) = 0.
    const auto* x = input.getReadPointer (juce::jmin (outputChannel, input.getNumChannels() - 1));
    const auto* h = response.getReadPointer (juce::jmin (outputChannel, response.getNumChannels() - 1));
    std::vector<double> y ((size_t) input.getNumSamples(), 0.0);
    // Zero input samples are skipped, which is what makes this sum affordable on sparse input. The
    // result is cut at the input's length, so the tail after it is not compared.
    for (int n = 0; n < input.getNumSamples(); ++n)
        if (std::abs (x[n]) > 0.0f)
            for (int k = 0; k < response.getNumSamples() && n + k < input.getNumSamples(); ++k)
                y[(size_t) (n + k)] += (double) x[n] * h[k];
    return y;
}

/** Runs the input through in blocks whose sizes repeat the pattern. */
juce::AudioBuffer<float> convolveInBlocks (PartitionedConvolver& convolver, const juce::AudioBuffer<float>& input,
                                           const std::vector<int>& blockPattern)
{
    // The channel count comes from the convolver, so setResponse has to be called before this
    // function.
    juce::AudioBuffer<float> output (convolver.getNumOutputChannels(), input.getNumSamples());
    std::vector<const float*> in ((size_t) input.getNumChannels());
    std::vector<float*> out ((size_t) output.getNumChannels());
    size_t next = 0;

    // Pattern entries must be positive, or start would never move on. The pattern wraps round when
    // used up, and the last block is trimmed to end exactly with the input.
    for (int start = 0; start < input.getNumSamples();)
    {
        const auto count = juce::jmin (blockPattern[next++ % blockPattern.size()], input.getNumSamples() - start);
        for (int c = 0; c < input.getNumChannels(); ++c)
            in[(size_t) c] = input.getReadPointer (c, start);
        for (int c = 0; c < output.getNumChannels(); ++c)
            out[(size_t) c] = output.getWritePointer (c, start);
        convolver.process (in.data(), out.data(), count);
        start += count;
    }
    return output;
}

// The expected vector must hold at least as many samples as the output, since it is indexed by the
// output's sample number.
double worstError (const juce::AudioBuffer<float>& output, int channel, const std::vector<double>& expected)
{
    auto worst = 0.0;
    for (int n = 0; n < output.getNumSamples(); ++n)
        worst = juce::jmax (worst, std::abs (output.getSample (channel, n) - expected[(size_t) n]));
    return worst;
}

/** Float rounding of a sum: a small fraction of the largest possible output. */
double roundingBound (const juce::AudioBuffer<float>& response)
{
    // The input stays within -1 to 1, so no output sample can exceed the sum of the absolute taps.
    // A channel whose taps sum to 500 allows an error of 0.001; the channel with the largest sum
    // sets the limit for all.
    auto largest = 0.0;
    for (int c = 0; c < response.getNumChannels(); ++c)
    {
        auto sum = 0.0;
        for (int n = 0; n < response.getNumSamples(); ++n)
            sum += std::abs (response.getSample (c, n));
        largest = juce::jmax (largest, sum);
    }
    return 2.0e-6 * largest;
}

//==============================================================================
struct ConvolutionCase
{
    // Becomes part of the test's name, so it must be unique within its suite and made of letters
    // and digits.
    const char* name;
    int responseLength;
    int inputChannels;
    int responseChannels;
    std::vector<int> blockPattern;
    // Handed on to setResponse; rows that leave it out get 0.
    int stagger = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ConvolutionCase. Without it a failure would print the struct's raw bytes.
void PrintTo (const ConvolutionCase& c, std::ostream* os) { *os << c.name; }

class PartitionedConvolverMatchesDirectConvolution : public testing::TestWithParam<ConvolutionCase> {};

TEST_P (PartitionedConvolverMatchesDirectConvolution, WithinFloatRounding)
{
    const auto& c = GetParam();
    const auto response = decayingNoise (c.responseChannels, c.responseLength, 3);
    // The input outlasts the response by 6000 samples, so even the last tap meets signal and shows
    // in the compared output.
    const auto input = probeSignal (c.inputChannels, c.responseLength + 6000, 4);

    PartitionedConvolver convolver;
    convolver.setResponse (response, c.inputChannels, c.stagger);
    // Mono on one side and stereo on the other gives two outputs. The test stops here on a
    // mismatch, because the loop below goes by the output's channel count.
    ASSERT_EQ (convolver.getNumOutputChannels(), juce::jmax (c.inputChannels, c.responseChannels));

    const auto output = convolveInBlocks (convolver, input, c.blockPattern);
    for (int channel = 0; channel < output.getNumChannels(); ++channel)
        EXPECT_LT (worstError (output, channel, directConvolution (input, response, channel)), roundingBound (response))
            << "channel " << channel;
}

// One round adds up to 2643 samples, 19 more than a multiple of 64, so each new round starts at
// another offset against a grid of 64.
const std::vector<int> irregularBlocks { 1, 17, 64, 300, 5, 128, 63, 65, 2000 };

// The numbers in a row are response length, input channels and response channels, then after the
// pattern an optional stagger. The length 513 is one more than 512, which leaves a single tap
// beyond that power of two.
INSTANTIATE_TEST_SUITE_P (
    Responses, PartitionedConvolverMatchesDirectConvolution,
    testing::Values (ConvolutionCase { "ShorterThanATick", 40, 1, 1, irregularBlocks },
                     ConvolutionCase { "OneTick", 64, 2, 2, irregularBlocks },
                     ConvolutionCase { "OneTapPastTheFirstLevel", 513, 1, 1, irregularBlocks },
                     ConvolutionCase { "StockCabinetMono", 2048, 1, 1, irregularBlocks },
                     ConvolutionCase { "StockCabinetOnAStereoInput", 2048, 2, 1, irregularBlocks },
                     ConvolutionCase { "StereoResponseOnAMonoInput", 5000, 1, 2, irregularBlocks },
                     ConvolutionCase { "StereoResponseOnAStereoInput", 20000, 2, 2, irregularBlocks },
                     ConvolutionCase { "TwoSecondsAt48kHz", 96000, 1, 2, irregularBlocks },
                     ConvolutionCase { "StaggeredStereo", 30000, 2, 2, irregularBlocks, 1 },
                     ConvolutionCase { "StaggeredMono", 30000, 1, 1, { 128 }, 1 }),
    [] (const testing::TestParamInfo<ConvolutionCase>& row) { return std::string (row.param.name); });

// Only the block size varies here. With 12000 taps the input has 18000 samples, so blocks of 8192
// end with a short one of 1616.
INSTANTIATE_TEST_SUITE_P (
    Blocks, PartitionedConvolverMatchesDirectConvolution,
    testing::Values (ConvolutionCase { "OneSampleAtATime", 12000, 2, 2, { 1 } },
                     ConvolutionCase { "Blocks32", 12000, 2, 2, { 32 } },
                     ConvolutionCase { "Blocks128", 12000, 2, 2, { 128 } },
                     ConvolutionCase { "Blocks500", 12000, 2, 2, { 500 } },
                     ConvolutionCase { "Blocks8192", 12000, 2, 2, { 8192 } }),
    [] (const testing::TestParamInfo<ConvolutionCase>& row) { return std::string (row.param.name); });

//==============================================================================
// The cases above run in the widest set this CPU runs; the narrower builds must be as right.
TEST (PartitionedConvolver, EveryInstructionSetMatchesDirectConvolution)
{
    const auto response = decayingNoise (2, 20000, 5);
    const auto input = probeSignal (2, 26000, 6);

    for (const auto set : amp_dsp::instructionSetsThisCpuRuns())
    {
        // A fresh convolver for each set keeps one set's history out of the next one's result. The
        // set is chosen before the response is given.
        PartitionedConvolver convolver;
        convolver.useInstructionSet (set);
        convolver.setResponse (response, 2);
        const auto output = convolveInBlocks (convolver, input, irregularBlocks);

        for (int channel = 0; channel < 2; ++channel)
            EXPECT_LT (worstError (output, channel, directConvolution (input, response, channel)), roundingBound (response))
                << amp_dsp::nameOf (set) << ", channel " << channel;
    }
}

TEST (PartitionedConvolver, AMonoInputWithAStereoResponseEqualsTwoEqualInputsSampleForSample)
{
    const auto response = decayingNoise (2, 30000, 5);
    const auto mono = probeSignal (1, 40000, 6);
    juce::AudioBuffer<float> twin (2, mono.getNumSamples());
    twin.copyFrom (0, 0, mono, 0, 0, mono.getNumSamples());
    twin.copyFrom (1, 0, mono, 0, 0, mono.getNumSamples());

    // The two runs use different block sizes on purpose: exact equality then also shows that the
    // output does not depend on how the input is divided.
    PartitionedConvolver fromMono, fromTwin;
    fromMono.setResponse (response, 1);
    fromTwin.setResponse (response, 2);
    const auto a = convolveInBlocks (fromMono, mono, irregularBlocks);
    const auto b = convolveInBlocks (fromTwin, twin, { 128 });

    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < a.getNumSamples(); ++n)
            ASSERT_EQ (a.getSample (c, n), b.getSample (c, n)) << "channel " << c << ", sample " << n;
}

TEST (PartitionedConvolver, AfterUnheardStretchesTheOutputIsAsIfHeardThroughout)
{
    // Half-open: the sample at start is unheard, the one at end is heard again.
    struct Stretch { int start, end; };
    struct Case { const char* name; int inputs; int stagger; std::vector<Stretch> unheard; };
    // The 30000-tap response has levels of 128 and 1024 taps a partition; 1024-sample blocks of
    // the second start on multiples of 1024, or half a block later with stagger 1.
    const Case cases[] { { "off the tick grid", 1, 0, { { 0, 9037 } } },
                         { "at a block's start", 2, 0, { { 3000, 8192 } } },
                         { "in a block's last ticks", 2, 1, { { 2000, 9000 + 128 * 3 + 5 } } },
                         { "shorter than a block", 1, 0, { { 5000, 5100 } } },
                         { "before the first tick", 1, 0, { { 0, 100 } } },
                         { "twice", 2, 1, { { 1000, 4000 }, { 6100, 13000 } } } };

    const auto response = decayingNoise (2, 30000, 13);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto input = probeSignal (c.inputs, 50000, 14);
        // Both get the same response and stagger. One processes everything and gives the
        // reference, the other skips the output of the unheard stretches.
        PartitionedConvolver heard, resumed;
        heard.setResponse (response, c.inputs, c.stagger);
        resumed.setResponse (response, c.inputs, c.stagger);
        const auto expected = convolveInBlocks (heard, input, irregularBlocks);

        juce::AudioBuffer<float> output (2, input.getNumSamples());
        output.clear();
        size_t next = 0;
        for (int start = 0; start < input.getNumSamples();)
        {
            // Each block is cut at the next border of a stretch, so it is either wholly heard or
            // wholly unheard. With a stretch from 1000, the first eight blocks reach 643 and the
            // ninth shrinks from 2000 to 357. From there on the blocks differ from those of the
            // reference run, and the samples must still be equal.
            auto count = juce::jmin (irregularBlocks[next++ % irregularBlocks.size()], input.getNumSamples() - start);
            auto isHeard = true;
            for (const auto& stretch : c.unheard)
            {
                if (start >= stretch.start && start < stretch.end)
                {
                    count = juce::jmin (count, stretch.end - start);
                    isHeard = false;
                }
                else if (start < stretch.start)
                {
                    count = juce::jmin (count, stretch.start - start);
                }
            }

            // With one input channel both entries point to channel 0, so the array holds two valid
            // pointers in every case.
            const float* in[] { input.getReadPointer (0, start), input.getReadPointer (c.inputs - 1, start) };
            float* out[] { output.getWritePointer (0, start), output.getWritePointer (1, start) };
            // An unheard block still passes its input in, because those samples ring on through
            // the response into later output that is heard.
            if (isHeard)
                resumed.process (in, out, count);
            else
                resumed.advanceUnheard (in, count);
            start += count;
        }

        for (int channel = 0; channel < 2; ++channel)
            for (int n = 0; n < input.getNumSamples(); ++n)
            {
                // Samples inside a stretch were never written by the convolver and hold the zeros
                // from clear, so only the others are compared.
                const auto inStretch = std::any_of (c.unheard.begin(), c.unheard.end(),
                                                    [n] (const Stretch& stretch) { return n >= stretch.start && n < stretch.end; });
                if (! inStretch)
                {
                    ASSERT_EQ (output.getSample (channel, n), expected.getSample (channel, n)) << "channel " << channel << ", sample " << n;
                }
            }
    }
}

TEST (PartitionedConvolver, ResetForgetsTheInputAndNewInputChannelsKeepTheResponse)
{
    const auto response = decayingNoise (1, 9000, 7);
    auto input = probeSignal (2, 15000, 8);
    // Refers to channel 0 of input without copying it, so input must outlive it and cannot be
    // const.
    const juce::AudioBuffer<float> left (input.getArrayOfWritePointers(), 1, input.getNumSamples());

    PartitionedConvolver convolver;
    convolver.setResponse (response, 2);
    // Leaves other noise in the convolver. The response is longer than these 7000 samples, so
    // their tail would sound in the next output if reset kept any of it.
    convolveInBlocks (convolver, probeSignal (2, 7000, 9), { 100 });
    convolver.reset();
    const auto afterReset = convolveInBlocks (convolver, input, { 100 });
    EXPECT_LT (worstError (afterReset, 1, directConvolution (input, response, 1)), roundingBound (response));

    // No reset and no second setResponse come before the next run. Its reference starts from
    // silence, so the change of channels has to drop the earlier input while the response stays in
    // use.
    convolver.setInputChannels (1);
    EXPECT_EQ (convolver.getNumOutputChannels(), 1);
    const auto mono = convolveInBlocks (convolver, left, { 100 });
    EXPECT_LT (worstError (mono, 0, directConvolution (left, response, 0)), roundingBound (response));
}

TEST (PartitionedConvolver, AnEmptyResponseGivesSilence)
{
    PartitionedConvolver convolver;
    convolver.setResponse (juce::AudioBuffer<float>(), 2);
    EXPECT_FALSE (convolver.hasResponse());
    const auto output = convolveInBlocks (convolver, probeSignal (2, 3000, 10), { 256 });
    // Asks for exact silence, as roundingBound would be 0 for an empty response and no error is
    // less than that.
    EXPECT_EQ (output.getMagnitude (0, output.getNumSamples()), 0.0f);
}

TEST (PartitionedConvolver, ProcessingAllocatesNothing)
{
    PartitionedConvolver convolver;
    // The response is set and the buffer filled before the counter exists, so that their
    // allocations are not counted.
    convolver.setResponse (decayingNoise (2, 96000, 11), 2);
    auto buffer = probeSignal (2, 20000, 12);
    {
        test_support::AllocationCounter allocations;
        for (int start = 0; start + 96 <= buffer.getNumSamples(); start += 96)
        {
            auto* channels = buffer.getArrayOfWritePointers();
            // Input and output are the same memory, so this also runs the convolver in place.
            float* block[] { channels[0] + start, channels[1] + start };
            convolver.process (block, block, 96);
            // Reads samples that process has just overwritten, which does no harm as only
            // allocations are checked. Each round moves the convolver on by 96 + 32 = 128 samples,
            // but the buffer by 96.
            convolver.advanceUnheard (block, 32);
        }
        // Called while the counter is still alive, so reset is held to the same rule as
        // processing.
        convolver.reset();
        EXPECT_EQ (allocations.count(), 0u);
    }
}
} // namespace
