#pragma once

#include "framework/dsp/oversampling/HalfBandStage.h"

#include <emmintrin.h>


namespace amp_dsp
{

/** A 2x stage with polyphase IIR half-band filters (minimum phase), designed by JUCE's
    FilterDesign as juce::dsp::Oversampling designs them: two paths of first-order all-pass
    sections in z^-2, the second path one sample later.

    Both paths of both channels run as the four SSE2 lanes (direct and delayed path of channel 0,
    then of channel 1); a path shorter than the other is filled up with sections that pass their
    input through unchanged. Each lane does what JUCE's stage does, in the same order, so the
    results are the same to the bit.
*/
class PolyphaseIirHalfBand final : public HalfBandStage
{
public:
    /** The longest path the stage runs; JUCE's designs for oversampling need at most four. */
    static constexpr size_t maximumSections = 8;

    PolyphaseIirHalfBand (float transitionWidthUp, float stopbandDecibelsUp,
                          float transitionWidthDown, float stopbandDecibelsDown);

    float getLatencyInSamples() const noexcept override;
    void prepare (size_t numChannels, size_t maximumSamples) override;
    void reset() noexcept override;
    void up (const float* const* input, float* const* output, size_t numChannels, size_t numSamples) noexcept override;
    void down (const float* const* input, float* const* output, size_t numChannels, size_t numSamples) noexcept override;

    /** One channel up through this stage and then the one above it, at twice its rate (numSamples
        in, four times as many out), in one loop: the two stages' recurrences overlap instead of
        running one after the other. The samples are those of up on each in turn. */
    void upMonoThenThrough (PolyphaseIirHalfBand& higher, const float* input, float* output, size_t numSamples) noexcept;
    /** One channel down through the stage above this one and then this one (four times numSamples
        in, numSamples out), in one loop; the samples of down on each in turn. */
    void downMonoAfter (PolyphaseIirHalfBand& higher, const float* input, float* output, size_t numSamples) noexcept;

private:
    /** One filter's two paths, section by section, as lanes. */
    struct Paths
    {
        Paths (float transitionWidth, float stopbandDecibels);

        size_t sections = 0;
        __m128 coefficients[maximumSections] {};
        __m128 states[maximumSections] {};
        /** Its delay at low frequencies, in samples at the higher rate. */
        double delay = 0.0;
    };

    template <size_t Sections, bool Stereo>
    void upThrough (const float* const* input, float* const* output, size_t numSamples) noexcept;
    template <size_t Sections, bool Stereo>
    void downThrough (const float* const* input, float* const* output, size_t numSamples) noexcept;

    template <size_t Sections, size_t HigherSections>
    void upMonoThenThroughWith (PolyphaseIirHalfBand& higher, const float* input, float* output, size_t numSamples) noexcept;
    template <size_t HigherSections, size_t Sections>
    void downMonoAfterWith (PolyphaseIirHalfBand& higher, const float* input, float* output, size_t numSamples) noexcept;

    Paths upPaths, downPaths;
    /** The delayed path's last output per channel on the way down, in lanes 1 and 3. */
    __m128 downDelays = _mm_setzero_ps();
};

} // namespace amp_dsp
