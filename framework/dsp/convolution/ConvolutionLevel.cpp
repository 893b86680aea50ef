/*
 * Convolves blocks of input with equal-sized pieces of a response by multiplying spectra. The
 * constructor transforms the response once; each input block then passes from runTick through
 * takeInputBlock into a ring of spectra, through accumulate into the sums, and through finishBlock
 * into blockOutputs, which the caller reads with getBlockOutput. Both directions of transform
 * share transformBuffer, so nothing in it may be relied on after the next one. resizeState has to
 * come before the first tick, and ticks have to arrive in order without gaps, since slice 0 alone
 * advances the ring and clears the sums.
 */
#include "framework/dsp/convolution/ConvolutionLevel.h"

#include <algorithm>

namespace amp_dsp
{

namespace
{
    int transformOrder (int partitionSize)
    {
        // Overlap-save transforms two blocks at a time: a size of 128 gives 256 points and order
        // 8, a size of 1024 gives order 11.
        return juce::roundToInt (std::log2 (2.0 * partitionSize));
    }

    void splitInterleaved (const float* interleaved, float* re, float* im, int count) noexcept
    {
        for (int b = 0; b < count; ++b)
        {
            re[b] = interleaved[2 * b];
            im[b] = interleaved[2 * b + 1];
        }
    }
}

ConvolutionLevel::ConvolutionLevel (const PartitionLevel& levelShape, const juce::AudioBuffer<float>& response, int channels)
    : shape (levelShape),
      bins ((levelShape.size + 1 + 3) / 4 * 4),
      responseChannels (channels),
      fft (transformOrder (levelShape.size)),
      transformBuffer ((size_t) (4 * levelShape.size), 0.0f)
{
    const auto size = shape.size;
    responseSpectra.assign ((size_t) (responseChannels * shape.partitions * spectrumStride()), 0.0f);

    for (int channel = 0; channel < responseChannels; ++channel)
    {
        const auto* taps = response.getReadPointer (channel);

        for (int p = 0; p < shape.partitions; ++p)
        {
            std::fill (transformBuffer.begin(), transformBuffer.end(), 0.0f);
            const auto first = shape.firstTap + p * size;
            // The last partition may reach past the end of the response: with 1000 taps, the
            // seventh partition of 128 starts at tap 896 and copies 104, and the zeros filled in
            // above stand for the rest.
            const auto count = juce::jlimit (0, size, response.getNumSamples() - first);
            std::copy (taps + first, taps + first + count, transformBuffer.begin());
            fft.forward (transformBuffer.data());

            auto* spectrum = responseSpectra.data() + (size_t) ((channel * shape.partitions + p) * spectrumStride());
            splitInterleaved (transformBuffer.data(), spectrum, spectrum + bins, size + 1);
        }
    }
}

void ConvolutionLevel::resizeState (int inputs, int outputs)
{
    inputChannels = inputs;
    outputChannels = outputs;
    inputSpectra.assign ((size_t) (inputChannels * shape.partitions * spectrumStride()), 0.0f);
    sums.assign ((size_t) (outputChannels * spectrumStride()), 0.0f);
    blockOutputs.assign ((size_t) (outputChannels * shape.size), 0.0f);
    newestSlot = 0;
}

void ConvolutionLevel::reset() noexcept
{
    std::fill (inputSpectra.begin(), inputSpectra.end(), 0.0f);
    std::fill (sums.begin(), sums.end(), 0.0f);
    std::fill (blockOutputs.begin(), blockOutputs.end(), 0.0f);
    newestSlot = 0;
}

float* ConvolutionLevel::inputSpectrum (int channel, int age) noexcept
{
    // Adding the partition count keeps the index from going negative: with 15 slots, newest slot 2
    // and age 5 give slot 12. Ages run from 0 to partitions - 1.
    const auto slot = (newestSlot - age + shape.partitions) % shape.partitions;
    return inputSpectra.data() + (size_t) ((channel * shape.partitions + slot) * spectrumStride());
}

const float* ConvolutionLevel::responseSpectrum (int channel, int partition) const noexcept
{
    return responseSpectra.data() + (size_t) ((channel * shape.partitions + partition) * spectrumStride());
}

const float* ConvolutionLevel::getBlockOutput (int outputChannel) const noexcept
{
    return blockOutputs.data() + (size_t) (outputChannel * shape.size);
}

int ConvolutionLevel::historyLength (const PartitionLevel& shape) noexcept
{
    // Two blocks for the transform, plus the ticks by which a later slice looks back: 256 samples
    // for size 128, 2048 + 896 = 2944 for size 1024.
    return 2 * shape.size + (shape.ticksPerBlock (PartitionLayout::tickSize) - 1) * PartitionLayout::tickSize;
}

ConvolutionLevel::TickResult ConvolutionLevel::runTick (std::int64_t tickIndex, std::int64_t now, const float* const* history,
                                                        bool withOutput) noexcept
{
    const auto ticks = shape.ticksPerBlock (PartitionLayout::tickSize);
    // The second modulo covers ticks before the phase: tick 1 with phase 4 of 8 gives -3, and then
    // slice 5.
    const auto slice = (int) (((tickIndex - shape.phaseTicks) % ticks + ticks) % ticks);
    const auto blockEnd = now - (std::int64_t) slice * PartitionLayout::tickSize;
    const auto spread = ticks >= inputChannels + outputChannels;

    if (slice == 0)
    {
        // Moves on before any input is taken in, so that each channel of the block replaces its
        // oldest spectrum in the same slot.
        newestSlot = (newestSlot + 1) % shape.partitions;
        std::fill (sums.begin(), sums.end(), 0.0f);
    }

    // The offset into the history makes up for the slice, so a channel taken in on slice 1 still
    // gets the two blocks that end at blockEnd, as channel 0 did on slice 0.
    for (int channel = 0; channel < inputChannels; ++channel)
        if (slice == (spread ? channel : 0))
            takeInputBlock (channel, history[channel] + (ticks - 1 - slice) * PartitionLayout::tickSize);

    if (! withOutput)
        return {};

    return productsAndResults (slice, blockEnd);
}

ConvolutionLevel::TickResult ConvolutionLevel::catchUp (std::int64_t lastTickTime) noexcept
{
    // A block of one tick is all slice 0, ending at the tick: the tick cleared the sums and took
    // its input in, and the products are all that is left.
    jassert (shape.ticksPerBlock (PartitionLayout::tickSize) == 1);
    return productsAndResults (0, lastTickTime);
}

ConvolutionLevel::TickResult ConvolutionLevel::productsAndResults (int slice, std::int64_t blockEnd) noexcept
{
    // With ticks enough, each transform has a tick of its own: the inputs' on the first ticks,
    // the outputs' on the last, the products in between (the newest spectrum's last of all).
    const auto ticks = shape.ticksPerBlock (PartitionLayout::tickSize);
    const auto spread = ticks >= inputChannels + outputChannels;
    const auto productTicks = spread ? ticks - outputChannels : ticks;

    if (slice < productTicks)
    {
        const auto older = shape.partitions - 1;
        // The bounds of neighbouring slices meet without gap or overlap: with 92 partitions and 6
        // product ticks, slice 0 takes partitions 1 to 15 and slice 5 takes 76 to 91.
        accumulate (1 + slice * older / productTicks, 1 + (slice + 1) * older / productTicks);

        // Partition 0 needs the newest spectrum, which a second input channel may deliver only on
        // slice 1, so it waits for the last product tick.
        if (slice == productTicks - 1)
            accumulate (0, 1);
    }

    // With size 1024 and firstTap 2048, a block ending at sample 8192 gives output from 9216 on.
    // Its last slice runs at 9088, so the result is ready in time.
    TickResult result { 0, 0, blockEnd - shape.size + shape.firstTap };

    if (spread && slice >= productTicks)
        result = { slice - productTicks, slice - productTicks + 1, result.firstOutputSample };
    else if (! spread && slice == ticks - 1)
        result.endOutputChannel = outputChannels;

    for (int channel = result.firstOutputChannel; channel < result.endOutputChannel; ++channel)
        finishBlock (channel);

    return result;
}

void ConvolutionLevel::takeInputBlock (int channel, const float* window) noexcept
{
    std::copy (window, window + 2 * shape.size, transformBuffer.begin());
    fft.forward (transformBuffer.data());

    auto* spectrum = inputSpectrum (channel, 0);
    splitInterleaved (transformBuffer.data(), spectrum, spectrum + bins, shape.size + 1);
}

void ConvolutionLevel::accumulate (int firstPartition, int endPartition) noexcept
{
    runBuiltFor (instructionSet, [&] { accumulateProducts (firstPartition, endPartition); });
}

void ConvolutionLevel::accumulateProducts (int firstPartition, int endPartition) noexcept
{
    for (int out = 0; out < outputChannels; ++out)
    {
        auto* sumRe = sums.data() + (size_t) (out * spectrumStride());
        auto* sumIm = sumRe + bins;
        const auto input = juce::jmin (out, inputChannels - 1);
        const auto response = juce::jmin (out, responseChannels - 1);

        for (int p = firstPartition; p < endPartition; ++p)
        {
            const auto* xRe = inputSpectrum (input, p);
            const auto* xIm = xRe + bins;
            const auto* hRe = responseSpectrum (response, p);
            const auto* hIm = hRe + bins;

            // Runs over the padding bins too, to keep the count a multiple of four; they are zero
            // in both factors and add nothing.
            for (int b = 0; b < bins; ++b)
            {
                sumRe[b] += xRe[b] * hRe[b] - xIm[b] * hIm[b];
                sumIm[b] += xRe[b] * hIm[b] + xIm[b] * hRe[b];
            }
        }
    }
}

void ConvolutionLevel::finishBlock (int channel) noexcept
{
    const auto size = shape.size;
    const auto* sumRe = sums.data() + (size_t) (channel * spectrumStride());
    const auto* sumIm = sumRe + bins;

    // Bins 0 to size describe a real signal of 2 * size samples in full, so the padding is left
    // out.
    for (int b = 0; b <= size; ++b)
    {
        transformBuffer[(size_t) (2 * b)] = sumRe[b];
        transformBuffer[(size_t) (2 * b + 1)] = sumIm[b];
    }

    fft.inverse (transformBuffer.data());

    // Overlap-save: the second half of the circular result is the linear one.
    std::copy (transformBuffer.begin() + size, transformBuffer.begin() + 2 * size,
               blockOutputs.begin() + (std::ptrdiff_t) (channel * size));
}

} // namespace amp_dsp
