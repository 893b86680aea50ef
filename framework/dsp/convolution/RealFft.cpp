#include "framework/dsp/convolution/RealFft.h"

#include <cmath>

namespace amp_dsp
{

RealFft::RealFft (int order)
    : size (1 << order),
      half (size / 2),
      halfTransform (order - 1),
      twiddles ((size_t) half + 1),
      packed ((size_t) half),
      transformed ((size_t) half)
{
    jassert (order >= 1);

    for (int k = 0; k < half; ++k)
    {
        const auto angle = -2.0 * juce::MathConstants<double>::pi * k / size;
        twiddles[(size_t) k] = { (float) std::cos (angle), (float) std::sin (angle) };
    }

    // Exactly, so that the Nyquist bin is as real as the DC bin.
    twiddles[(size_t) half] = { -1.0f, 0.0f };
}

// With E and O the spectra of the even and odd samples and w the twiddle of bin k, bin k is
// E + w O and bin half - k is conj (E - w O); the packed transform Z gives E = (Z[k] + conj Z[j]) / 2
// and O = (Z[k] - conj Z[j]) / 2i for j = half - k. Each step makes a bin and its mirror; the
// arithmetic is written out, as std::complex's product would check for infinities at every bin.
void RealFft::forward (float* buffer) noexcept
{
    halfTransform.perform (reinterpret_cast<const Complex*> (buffer), transformed.data(), false);

    const auto dc = transformed[0];
    buffer[0] = dc.real() + dc.imag();
    buffer[1] = 0.0f;
    buffer[size] = dc.real() - dc.imag();
    buffer[size + 1] = 0.0f;

    for (int k = 1, j = half - 1; k <= j; ++k, --j)
    {
        const auto z = transformed[(size_t) k], mirror = transformed[(size_t) j];
        const auto evenRe = 0.5f * (z.real() + mirror.real()), evenIm = 0.5f * (z.imag() - mirror.imag());
        const auto oddRe = 0.5f * (z.imag() + mirror.imag()), oddIm = 0.5f * (mirror.real() - z.real());
        const auto w = twiddles[(size_t) k];
        const auto turnedRe = w.real() * oddRe - w.imag() * oddIm, turnedIm = w.real() * oddIm + w.imag() * oddRe;

        buffer[2 * k] = evenRe + turnedRe;
        buffer[2 * k + 1] = evenIm + turnedIm;
        buffer[2 * j] = evenRe - turnedRe;
        buffer[2 * j + 1] = turnedIm - evenIm;
    }
}

// The way back: E = (X[k] + conj X[j]) / 2 and O = (X[k] - conj X[j]) conj (w) / 2 give the packed
// bins E + i O at k and conj (E) + i conj (O) at j, which the inverse transform, scaling by
// 1 / half, takes back to the even and odd samples.
void RealFft::inverse (float* buffer) noexcept
{
    packed[0] = { 0.5f * (buffer[0] + buffer[size]) - 0.5f * (buffer[1] + buffer[size + 1]),
                  0.5f * (buffer[1] - buffer[size + 1]) + 0.5f * (buffer[0] - buffer[size]) };

    for (int k = 1, j = half - 1; k <= j; ++k, --j)
    {
        const auto re = buffer[2 * k], im = buffer[2 * k + 1];
        const auto mirrorRe = buffer[2 * j], mirrorIm = buffer[2 * j + 1];
        const auto evenRe = 0.5f * (re + mirrorRe), evenIm = 0.5f * (im - mirrorIm);
        const auto differenceRe = 0.5f * (re - mirrorRe), differenceIm = 0.5f * (im + mirrorIm);
        const auto w = twiddles[(size_t) k];
        const auto oddRe = differenceRe * w.real() + differenceIm * w.imag();
        const auto oddIm = differenceIm * w.real() - differenceRe * w.imag();

        packed[(size_t) k] = { evenRe - oddIm, evenIm + oddRe };
        packed[(size_t) j] = { evenRe + oddIm, oddRe - evenIm };
    }

    halfTransform.perform (packed.data(), reinterpret_cast<Complex*> (buffer), true);
}

} // namespace amp_dsp
