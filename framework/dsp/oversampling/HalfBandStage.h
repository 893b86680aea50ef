#pragma once

#include <cstddef>

namespace amp_dsp
{

/** One 2x step of the oversampler: a half-band low-pass that doubles a signal's rate on the way up
    and halves it on the way down, for up to two channels.

    Sample counts are always at the stage's lower rate: up reads that many samples and writes twice
    as many, down reads twice as many and writes that many. Input and output never overlap. The
    stage reads from the output buffers of the stage above it, so those buffers (never the host's)
    carry a little room beyond their last sample that a stage may read or write as scratch.
*/
class HalfBandStage
{
public:
    static constexpr size_t maximumChannels = 2;
    /** Samples a stage may touch beyond the end of a buffer the oversampler owns. */
    static constexpr size_t scratchSamples = 32;

    virtual ~HalfBandStage() = default;

    /** Up and down together, in samples at the stage's higher rate. */
    virtual float getLatencyInSamples() const noexcept = 0;

    /** Sizes the state for this many channels and blocks of up to this many lower-rate samples. */
    virtual void prepare (size_t numChannels, size_t maximumSamples) = 0;
    virtual void reset() noexcept = 0;

    virtual void up (const float* const* input, float* const* output, size_t numChannels, size_t numSamples) noexcept = 0;
    virtual void down (const float* const* input, float* const* output, size_t numChannels, size_t numSamples) noexcept = 0;
};

} // namespace amp_dsp
