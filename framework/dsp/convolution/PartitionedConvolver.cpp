/*
 * Cuts the input into pieces that stop at tick boundaries, stores each in the input rings, and
 * forms the output from what the levels have added to the output rings plus a direct convolution
 * with the first 128 taps. process and advanceUnheard share run; they differ in whether output is
 * rendered and whether the first level forms its products. samplesDone is the clock from which
 * ring positions are worked out, and tickFill counts the samples since the last tick. setResponse
 * builds the levels and then has setInputChannels size their state, so it comes before processing.
 */
#include "framework/dsp/convolution/PartitionedConvolver.h"

#include <algorithm>

namespace amp_dsp
{

namespace
{
    int powerOfTwoAtLeast (int n)
    {
        auto p = 1;
        while (p < n)
            p *= 2;
        return p;
    }

    /** y[i] += the sum over k < taps of h[k] * x[i - k], four taps per pass; x[i] is the input
        sample that goes with y[i], and taps - 1 earlier samples precede it. */
    void addDirectHead (const float* h, const float* x, float* y, int count, int taps) noexcept
    {
        // Each pass reads four taps, so taps has to be a multiple of four.
        for (int k = 0; k < taps; k += 4)
        {
            const auto h0 = h[k], h1 = h[k + 1], h2 = h[k + 2], h3 = h[k + 3];
            const auto* xk = x - k;

            for (int i = 0; i < count; ++i)
                y[i] += h0 * xk[i] + h1 * xk[i - 1] + h2 * xk[i - 2] + h3 * xk[i - 3];
        }
    }
}

void PartitionedConvolver::setResponse (const juce::AudioBuffer<float>& response, int inputs, int stagger)
{
    const auto length = response.getNumChannels() > 0 ? response.getNumSamples() : 0;
    layout = PartitionLayout::forLength (length, stagger);
    responseChannels = length > 0 ? juce::jmin (2, response.getNumChannels()) : 0;

    // Holds one channel of zeros even without a response, so that renderOutput has taps to read
    // and gives silence.
    headTaps.assign ((size_t) (juce::jmax (1, responseChannels) * tickSize), 0.0f);
    for (int channel = 0; channel < responseChannels; ++channel)
        std::copy_n (response.getReadPointer (channel), juce::jmin (tickSize, length), headTaps.begin() + channel * tickSize);

    levels.clear();
    levels.reserve (layout.levels.size());
    for (const auto& shape : layout.levels)
    {
        levels.emplace_back (shape, response, responseChannels);
        levels.back().useInstructionSet (instructionSet);
    }

    // Gets setInputChannels past its early return: the new levels have no state yet, even if the
    // number of inputs is unchanged.
    inputChannels = 0;
    setInputChannels (inputs);
}

void PartitionedConvolver::useInstructionSet (InstructionSet set) noexcept
{
    if (! cpuRuns (set))
        return;

    // Kept here as well, because setResponse hands it to the levels it builds later.
    instructionSet = set;
    for (auto& level : levels)
        level.useInstructionSet (set);
}

void PartitionedConvolver::setInputChannels (int inputs)
{
    inputs = juce::jlimit (1, 2, inputs);

    if (inputs == inputChannels)
        return;

    inputChannels = inputs;
    outputChannels = juce::jmax (inputChannels, responseChannels);

    auto longestHistory = 2 * tickSize;
    for (const auto& shape : layout.levels)
        longestHistory = juce::jmax (longestHistory, ConvolutionLevel::historyLength (shape));

    // Both ring lengths are powers of two so that a mask can wrap positions: a history of 2944
    // gives 4096, and so does a reach of 3072 plus one tick.
    inputRingLength = powerOfTwoAtLeast (longestHistory);
    inputRings.assign ((size_t) (inputChannels * 2 * inputRingLength), 0.0f);
    outputRingLength = powerOfTwoAtLeast (layout.outputReach() + tickSize);
    outputRings.assign ((size_t) (outputChannels * outputRingLength), 0.0f);
    histories.assign ((size_t) inputChannels, nullptr);

    for (auto& level : levels)
        level.resizeState (inputChannels, outputChannels);

    reset();
}

void PartitionedConvolver::reset() noexcept
{
    std::fill (inputRings.begin(), inputRings.end(), 0.0f);
    std::fill (outputRings.begin(), outputRings.end(), 0.0f);

    for (auto& level : levels)
        level.reset();

    samplesDone = 0;
    tickFill = 0;
    lastTickUnheard = false;
}

const float* PartitionedConvolver::inputAt (int channel, std::int64_t sample) const noexcept
{
    // Early on, samples before 0 are asked for: in a ring of 4096, sample -127 lands at 3969,
    // which is still zero from the reset.
    const auto position = (int) ((std::uint64_t) sample & (std::uint64_t) (inputRingLength - 1));
    return inputRings.data() + (size_t) (channel * 2 * inputRingLength + position);
}

void PartitionedConvolver::writeInput (const float* const* input, int offset, int count) noexcept
{
    for (int channel = 0; channel < inputChannels; ++channel)
    {
        auto* ring = inputRings.data() + (size_t) (channel * 2 * inputRingLength);
        const auto* source = input[channel] + offset;

        for (int i = 0; i < count; ++i)
        {
            const auto position = (int) ((std::uint64_t) (samplesDone + i) & (std::uint64_t) (inputRingLength - 1));
            ring[position] = source[i];
            ring[position + inputRingLength] = source[i];
        }
    }
}

void PartitionedConvolver::takeFromOutputRing (int channel, float* destination, int count) noexcept
{
    auto* ring = outputRings.data() + (size_t) (channel * outputRingLength);
    const auto start = (int) ((std::uint64_t) samplesDone & (std::uint64_t) (outputRingLength - 1));
    const auto first = juce::jmin (count, outputRingLength - start);

    if (destination != nullptr)
    {
        std::copy_n (ring + start, first, destination);
        std::copy_n (ring, count - first, destination + first);
    }

    // Cleared whether heard or not: the levels add to what is there, so a leftover would sound
    // again one ring length later.
    std::fill_n (ring + start, first, 0.0f);
    std::fill_n (ring, count - first, 0.0f);
}

void PartitionedConvolver::renderOutput (int channel, float* destination, int count) noexcept
{
    // Everything the levels computed ahead for these samples, then the direct head on top.
    takeFromOutputRing (channel, destination, count);

    const auto response = juce::jmin (channel, juce::jmax (1, responseChannels) - 1);
    const auto input = juce::jmin (channel, inputChannels - 1);
    // Looks up the earliest sample needed and steps forward from it. A pointer looked up for the
    // current sample could be the ring's first place, with no earlier samples in front of it.
    const auto* current = inputAt (input, samplesDone - (tickSize - 1)) + (tickSize - 1);
    addDirectHead (headTaps.data() + response * tickSize, current, destination, count, tickSize);
}

void PartitionedConvolver::addBlockResult (const ConvolutionLevel& level, const ConvolutionLevel::TickResult& result) noexcept
{
    for (int channel = result.firstOutputChannel; channel < result.endOutputChannel; ++channel)
        addToOutputRing (channel, result.firstOutputSample, level.getBlockOutput (channel), level.getShape().size);
}

void PartitionedConvolver::addToOutputRing (int channel, std::int64_t firstSample, const float* samples, int count) noexcept
{
    auto* ring = outputRings.data() + (size_t) (channel * outputRingLength);
    // Matters after catchUp: at sample 300 with the last tick at 256, the block starts at 256, so
    // its first 44 samples are skipped. Added, they would come out a ring length late.
    const auto played = (int) juce::jlimit ((std::int64_t) 0, (std::int64_t) count, samplesDone - firstSample);
    auto position = (int) ((std::uint64_t) (firstSample + played) & (std::uint64_t) (outputRingLength - 1));

    for (int i = played; i < count; ++i)
    {
        ring[position] += samples[i];
        position = (position + 1) & (outputRingLength - 1);
    }
}

bool PartitionedConvolver::isFirstLevel (const ConvolutionLevel& level) noexcept
{
    return level.getShape().ticksPerBlock (tickSize) == 1;
}

void PartitionedConvolver::runTick (bool heard) noexcept
{
    // run calls this only after a full tick, so the division is exact and the first tick has index
    // 1.
    const auto tickIndex = samplesDone / tickSize;

    for (auto& level : levels)
    {
        const auto historyLength = ConvolutionLevel::historyLength (level.getShape());
        for (int channel = 0; channel < inputChannels; ++channel)
            histories[(size_t) channel] = inputAt (channel, samplesDone - historyLength);

        // Added right away, since the level overwrites its block output when it finishes the next
        // block.
        addBlockResult (level, level.runTick (tickIndex, samplesDone, histories.data(), heard || ! isFirstLevel (level)));
    }

    lastTickUnheard = ! heard;
}

void PartitionedConvolver::catchUp() noexcept
{
    const auto lastTickTime = samplesDone - tickFill;

    for (auto& level : levels)
        if (isFirstLevel (level))
            addBlockResult (level, level.catchUp (lastTickTime));
}

void PartitionedConvolver::process (const float* const* input, float* const* output, int numSamples) noexcept
{
    // Has to happen before run takes any output, as the current samples still lack the first
    // level's share. Clearing the flag keeps that share from being added twice.
    if (lastTickUnheard)
    {
        catchUp();
        lastTickUnheard = false;
    }

    runBuiltFor (instructionSet, [&] { run (input, output, numSamples); });
}

void PartitionedConvolver::advanceUnheard (const float* const* input, int numSamples) noexcept
{
    runBuiltFor (instructionSet, [&] { run (input, nullptr, numSamples); });
}

void PartitionedConvolver::run (const float* const* input, float* const* output, int numSamples) noexcept
{
    if (inputChannels == 0)
        return;

    for (int done = 0; done < numSamples;)
    {
        // A full tick waits until more samples arrive, so the call that needs its result decides
        // whether it counts as heard.
        if (tickFill == tickSize)
        {
            runTick (output != nullptr);
            tickFill = 0;
        }

        // With tickFill at 100, a call of 300 samples is done in pieces of 28, 128, 128 and 16.
        const auto count = juce::jmin (numSamples - done, tickSize - tickFill);
        // Input of each channel is stored before any output is written, which is what lets the two
        // share buffers.
        writeInput (input, done, count);

        for (int channel = 0; channel < outputChannels; ++channel)
        {
            if (output != nullptr)
                renderOutput (channel, output[channel] + done, count);
            else
                takeFromOutputRing (channel, nullptr, count);
        }

        samplesDone += count;
        tickFill += count;
        done += count;
    }
}

} // namespace amp_dsp
