#pragma once

#include "framework/dsp/convolution/ConvolutionLevel.h"
#include "framework/dsp/convolution/PartitionLayout.h"
#include "framework/dsp/InstructionSet.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

namespace amp_dsp
{

/** Zero-latency convolution of one or two input channels with a mono or stereo response.

    The first taps are convolved directly, sample by sample; the rest by partitioned convolution in
    levels of growing partition size (PartitionLayout), on a grid of fixed ticks. The cost per
    sample depends on the response alone, not on the block sizes a host declares or delivers,
    and each level spreads its transforms and products over its own block, so ticks cost about
    the same.

    Output channel c is input channel min(c, inputs - 1) convolved with response channel
    min(c, responses - 1): a mono input with a stereo response gives two channels.

    setResponse and setInputChannels allocate (off the audio thread); process and reset never
    allocate, lock or wait. Moving one convolver into another moves its buffers without copying.
*/
class PartitionedConvolver
{
public:
    /** The response's first two channels are used; an empty response convolves to silence.
        Two convolvers that run side by side with staggers 0 and 1 spread their transforms over
        different ticks. */
    void setResponse (const juce::AudioBuffer<float>& response, int inputChannels, int stagger = 0);
    /** Keeps the response and sizes the state for another number of inputs (1 or 2). */
    void setInputChannels (int inputChannels);
    void reset() noexcept;
    /** The per-sample loops and products run in the widest instruction set this CPU runs, unless
        told otherwise here; a set the CPU does not run is ignored. */
    void useInstructionSet (InstructionSet set) noexcept;

    /** `input` holds getNumInputChannels pointers, `output` getNumOutputChannels; they may be the
        same buffers. Any number of samples. */
    void process (const float* const* input, float* const* output, int numSamples) noexcept;

    /** Takes the input in as process does and gives no output: for a convolver nobody hears for
        now, whose output must be right again the moment it is heard. The direct head does not run,
        and the level of one tick a block only transforms the input: when heard again, the
        convolver first forms that level's result of the last tick, the same sums as if heard
        throughout. The longer levels run as when heard, so that coming back costs no more than a
        tick's products of the first level. */
    void advanceUnheard (const float* const* input, int numSamples) noexcept;

    bool hasResponse() const noexcept { return responseChannels > 0; }
    int getNumInputChannels() const noexcept { return inputChannels; }
    int getNumOutputChannels() const noexcept { return outputChannels; }
    int getNumResponseChannels() const noexcept { return responseChannels; }
    int getResponseLength() const noexcept { return layout.responseLength; }

private:
    static constexpr int tickSize = PartitionLayout::tickSize;

    /** process, or advanceUnheard with no output. */
    void run (const float* const* input, float* const* output, int numSamples) noexcept;
    void runTick (bool heard) noexcept;
    /** The level of one tick a block, which skips its products while unheard. */
    static bool isFirstLevel (const ConvolutionLevel& level) noexcept;
    /** After an unheard tick: the first level's result that the tick left out. */
    void catchUp() noexcept;
    void writeInput (const float* const* input, int offset, int count) noexcept;
    /** Moves what the levels computed ahead for the next samples out of the ring, into
        destination unless it is null. */
    void takeFromOutputRing (int channel, float* destination, int count) noexcept;
    void renderOutput (int channel, float* destination, int count) noexcept;
    void addBlockResult (const ConvolutionLevel& level, const ConvolutionLevel::TickResult& result) noexcept;
    /** Adds the samples from the current one on; those before it are played. */
    void addToOutputRing (int channel, std::int64_t firstSample, const float* samples, int count) noexcept;
    const float* inputAt (int channel, std::int64_t sample) const noexcept;

    PartitionLayout layout;
    int responseChannels = 0;
    int inputChannels = 0;
    int outputChannels = 0;

    std::vector<float> headTaps; // [response channel][tickSize]
    std::vector<ConvolutionLevel> levels;

    // Inputs in rings written twice over, so that any window up to the ring's length is contiguous.
    int inputRingLength = 0;
    std::vector<float> inputRings; // [channel][2 * inputRingLength]
    // What the levels have computed ahead of the current sample, summed per output channel.
    int outputRingLength = 0;
    std::vector<float> outputRings; // [channel][outputRingLength]
    std::vector<const float*> histories;

    // The per-sample loops (the direct head above all) are built for the widest set this CPU runs.
    InstructionSet instructionSet = widestInstructionSetThisCpuRuns();
    std::int64_t samplesDone = 0;
    int tickFill = 0;
    bool lastTickUnheard = false; // its first level's result is still to be formed
};

} // namespace amp_dsp
