#pragma once

#include "framework/dsp/oversampling/HalfBandStage.h"

#include <juce_dsp/juce_dsp.h>

#include <memory>
#include <vector>

namespace amp_dsp
{

/** Oversampling by 2, 4 or 8 through a cascade of half-band stages, with the filters, latencies
    and results of juce::dsp::Oversampling at its maximum quality (fractional latency, no
    compensating delay), in structures that run several times faster.

    Stage n, counted from 0, has normalised transition widths 0.05 up and 0.06 down for n = 0,
    0.10 and 0.12 after, and stop-band attenuations -90 + 10n dB up and -75 + 10n dB down.
    At most two channels.
*/
class HalfBandOversampler
{
public:
    enum class Filter
    {
        polyphaseIir,   // minimum phase, little latency
        equirippleFir   // linear phase
    };

    /** Designs the filters (allocates). */
    HalfBandOversampler (size_t numChannels, size_t numStages, Filter filter);

    /** Sizes every buffer for blocks of up to this many samples at the base rate (allocates),
        then resets. */
    void initProcessing (size_t maximumSamplesBeforeOversampling);
    void reset() noexcept;

    /** In samples at the base rate. */
    float getLatencyInSamples() const noexcept;
    size_t getOversamplingFactor() const noexcept { return (size_t) 1 << stages.size(); }

    /** Up-samples the block's channels into the oversampler's own buffer and returns that, with
        the block's channel count and factor times its samples. */
    juce::dsp::AudioBlock<float> processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept;

    /** Down-samples the block returned by the last processSamplesUp, processed in place meanwhile,
        into this block of the same size as that input. */
    void processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept;

private:
    /** The signal at one stage's higher rate, with the scratch room the stages may use. */
    struct StageBuffer
    {
        std::vector<float> channels[HalfBandStage::maximumChannels];
        float* pointers[HalfBandStage::maximumChannels] {};
    };

    /** For one channel through IIR stages: the two stages at the highest rates run in one loop
        each way, where there are two. */
    bool runsTopPairTogether (size_t channels) const noexcept;

    size_t numChannels;
    Filter filterKind;
    std::vector<std::unique_ptr<HalfBandStage>> stages;
    std::vector<StageBuffer> buffers;
};

} // namespace amp_dsp
