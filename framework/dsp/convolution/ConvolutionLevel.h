#pragma once

#include "framework/dsp/convolution/PartitionLayout.h"
#include "framework/dsp/convolution/RealFft.h"
#include "framework/dsp/InstructionSet.h"

#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace amp_dsp
{

/** One level of a partitioned convolution: uniform partitions of one size, convolved by
    overlap-save through a delay line of input spectra.

    A block of the level's size is taken in at the start of each block of ticks; its partial
    products are summed slice by slice over the ticks of the block, and the sums go back to the
    time domain by its end, so the level's cost is spread over its block, one transform a tick
    where the block has ticks enough. Spectra are kept with real and imaginary parts apart, which
    the multiply-add loops vectorise well.

    Everything is sized by the constructor and by resizeState (off the audio thread); runTick,
    catchUp and reset neither allocate nor wait.
*/
class ConvolutionLevel
{
public:
    ConvolutionLevel (const PartitionLevel& shape, const juce::AudioBuffer<float>& response, int responseChannels);

    /** Sizes the delay lines and sums for inputs and outputs; the spectra of the response stay. */
    void resizeState (int inputChannels, int outputChannels);
    void reset() noexcept;
    /** The products are built for the widest instruction set this CPU runs unless told otherwise. */
    void useInstructionSet (InstructionSet set) noexcept { instructionSet = set; }

    /** The output channels whose block result the tick finished (getBlockOutput), and the sample
        at which that result begins. */
    struct TickResult
    {
        int firstOutputChannel = 0;
        int endOutputChannel = 0;
        std::int64_t firstOutputSample = 0;
    };

    /** How many input samples, ending at the current one, a tick may read. */
    static int historyLength (const PartitionLevel& shape) noexcept;

    /** One tick ending at sample `now` (a multiple of the tick size): `history` gives, per input
        channel, the historyLength input samples that end at `now`. Output channel c convolves
        input channel min(c, inputs - 1) with response channel min(c, responses - 1).
        Without output the tick only takes its input in, for a convolution nobody hears for now. */
    TickResult runTick (std::int64_t tickIndex, std::int64_t now, const float* const* history, bool withOutput = true) noexcept;

    /** For a level of one tick a block, after a tick without output: the block result that tick
        left out, the same sums in the same order as the tick would have formed. */
    TickResult catchUp (std::int64_t lastTickTime) noexcept;

    /** The level's last finished block for one output channel: `size` samples. */
    const float* getBlockOutput (int outputChannel) const noexcept;

    const PartitionLevel& getShape() const noexcept { return shape; }

private:
    int spectrumStride() const noexcept { return 2 * bins; }
    float* inputSpectrum (int channel, int age) noexcept;
    const float* responseSpectrum (int channel, int partition) const noexcept;

    void takeInputBlock (int channel, const float* window) noexcept;
    /** A slice's share of the products and the block results it finishes, for the block whose
        input ends at blockEnd. */
    TickResult productsAndResults (int slice, std::int64_t blockEnd) noexcept;
    void accumulate (int firstPartition, int endPartition) noexcept;
    void accumulateProducts (int firstPartition, int endPartition) noexcept;
    void finishBlock (int channel) noexcept;

    PartitionLevel shape;
    int bins = 0; // size + 1 rounded up to a multiple of four; the padding stays zero
    int responseChannels = 0;
    int inputChannels = 0;
    int outputChannels = 0;
    RealFft fft;
    std::vector<float> responseSpectra; // [channel][partition][re | im]
    std::vector<float> inputSpectra;    // [channel][slot][re | im], a ring of `partitions` slots
    std::vector<float> sums;            // [output channel][re | im]
    std::vector<float> blockOutputs;    // [output channel][size]
    std::vector<float> transformBuffer; // 2 * size samples or size + 1 bins, and room to spare
    int newestSlot = 0;
    InstructionSet instructionSet = widestInstructionSetThisCpuRuns();
};

} // namespace amp_dsp
