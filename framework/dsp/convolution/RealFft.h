#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace amp_dsp
{

/** The real-input FFT of 2^order points the convolution levels run, in the layout of
    juce::dsp::FFT's real-only transforms: forward takes 2^order samples and leaves the
    2^order / 2 + 1 bins of their spectrum in the same buffer as interleaved real and imaginary
    parts; inverse takes those bins back to the samples, scaled by 1 / 2^order as JUCE's is.

    It runs JUCE's complex transform of half the size on the even and odd samples packed as one
    complex signal, and then parts their two spectra. JUCE's real-only transforms over FFTW
    allocate scratch memory inside every transform, which the audio thread must not; its complex
    transform, out of place, does not, so forward and inverse neither allocate nor wait.
*/
class RealFft
{
public:
    /** Plans the transform (allocates); order 1 or more. */
    explicit RealFft (int order);

    int getSize() const noexcept { return size; }

    /** buffer: 2^order samples in, 2^order / 2 + 1 bins out, so 2^order + 2 floats. */
    void forward (float* buffer) noexcept;

    /** buffer: 2^order / 2 + 1 bins in, 2^order samples out. */
    void inverse (float* buffer) noexcept;

private:
    using Complex = juce::dsp::Complex<float>;

    int size;
    int half;
    juce::dsp::FFT halfTransform;
    std::vector<Complex> twiddles; // e^(-2 pi i k / size) for k from 0 to half
    std::vector<Complex> packed, transformed;
};

} // namespace amp_dsp
