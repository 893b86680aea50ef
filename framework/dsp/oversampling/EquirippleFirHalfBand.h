#pragma once

#include "framework/dsp/oversampling/HalfBandStage.h"

#include <emmintrin.h>

#include <array>
#include <vector>

namespace amp_dsp
{

/** A 2x stage with equiripple half-band FIR filters (linear phase), designed by JUCE's
    FilterDesign as juce::dsp::Oversampling designs them.

    A half-band filter's taps at odd distances from the centre are zero and the rest are
    symmetric, so each output sums pairs of samples an even distance apart, times one tap each,
    plus the centre tap on the other phase. Four consecutive outputs run in the four SSE2 lanes;
    each lane adds the same products in the same order as JUCE's stage, so the results are the
    same to the bit.
*/
class EquirippleFirHalfBand final : public HalfBandStage
{
public:
    EquirippleFirHalfBand (float transitionWidthUp, float stopbandDecibelsUp,
                           float transitionWidthDown, float stopbandDecibelsDown);

    float getLatencyInSamples() const noexcept override;
    void prepare (size_t numChannels, size_t maximumSamples) override;
    void reset() noexcept override;
    void up (const float* const* input, float* const* output, size_t numChannels, size_t numSamples) noexcept override;
    void down (const float* const* input, float* const* output, size_t numChannels, size_t numSamples) noexcept override;

private:
    /** One filter as the stage runs it: the taps of its sample pairs, each repeated for the four
        lanes, and its centre tap. Half the order is odd: the pairs reach back that many samples of
        their phase. */
    struct Taps
    {
        Taps (float transitionWidth, float stopbandDecibels, float gain);

        size_t numPairs() const noexcept { return pairLanes.size() / 4; }
        size_t reach() const noexcept { return (size_t) order / 2; }

        int order = 0;
        std::vector<float> pairLanes;
        __m128 centre;
    };

    /** A channel's past samples, then the block, then scratch room, in one buffer. */
    struct History
    {
        void prepare (size_t pastSamples, size_t maximumSamples);
        void reset() noexcept;
        float* block() noexcept { return samples.data() + past; }
        /** Keeps the block's last samples as the past of the next. */
        void advance (size_t numSamples) noexcept;

        size_t past = 0;
        std::vector<float> samples;
    };

    size_t downCentreDelay() const noexcept;

    template <typename Emit>
    static void sumPairs (const float* newest, size_t numSamples, const Taps& taps, Emit&& emit) noexcept;

    Taps upTaps, downTaps;
    std::array<History, maximumChannels> upInput, downEven, downOdd;
};

} // namespace amp_dsp
