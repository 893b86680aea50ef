/*
 * Correlates the signal with a rotating phasor at the guessed frequency, once under the window and
 * once under the window's slope, and shifts the guess by what the two sums say about its error.
 * Each further pass starts from the shifted frequency. The window tables are kept between calls
 * and rebuilt when the length differs from the previous one.
 */
#include "framework/tuner/PartialFrequencyRefiner.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace amp_dsp
{

namespace
{
    constexpr double twoPi = 6.283185307179586476925286766559;
    constexpr double blackmanHarris[] { 0.35875, 0.48829, 0.14128, 0.01168 };
    constexpr int iterations = 3;
    constexpr int rotatorRenormaliseInterval = 256;
}

PartialFrequencyRefiner::PartialFrequencyRefiner (int maximumLength)
    : window ((size_t) std::max (2, maximumLength)),
      windowSlope (window.size())
{
}

void PartialFrequencyRefiner::prepareWindow (int length)
{
    if (length == preparedLength)
        return;

    const auto step = twoPi / (length - 1);
    const auto [a0, a1, a2, a3] = blackmanHarris;
    windowSum = 0.0;

    for (int n = 0; n < length; ++n)
    {
        const auto theta = step * n;
        window[(size_t) n] = a0 - a1 * std::cos (theta) + a2 * std::cos (2.0 * theta) - a3 * std::cos (3.0 * theta);
        // The derivative is taken per sample, hence the factor step; this makes the offset in
        // refine come out in radians per sample.
        windowSlope[(size_t) n] = step * (a1 * std::sin (theta) - 2.0 * a2 * std::sin (2.0 * theta) + 3.0 * a3 * std::sin (3.0 * theta));
        windowSum += window[(size_t) n];
    }

    preparedLength = length;
}

PartialFrequencyRefiner::Result PartialFrequencyRefiner::refine (const double* samples, int length, double startFrequency)
{
    length = std::clamp (length, 2, (int) window.size());
    prepareWindow (length);

    Result result { startFrequency, 0.0 };

    for (int iteration = 0; iteration < iterations; ++iteration)
    {
        const auto omega = twoPi * result.frequency;
        const auto step = std::polar (1.0, -omega);
        std::complex<double> rotator (1.0, 0.0), underWindow, underSlope;

        for (int n = 0; n < length; ++n)
        {
            // Rounding errors build up in a rotator that is only multiplied, so it is set afresh
            // from its exact angle at regular intervals.
            if (n % rotatorRenormaliseInterval == 0)
                rotator = std::polar (1.0, -omega * n);

            const auto x = samples[n] * rotator;
            underWindow += window[(size_t) n] * x;
            underSlope += windowSlope[(size_t) n] * x;
            rotator *= step;
        }

        // Silence has no phase to read and would divide by zero.
        const auto power = std::norm (underWindow);
        if (power <= 0.0)
            return { startFrequency, 0.0 };

        // For x = a e^{(j w0 - d) n} the slope spectrum is (d + j (w - w0)) times the window's.
        const auto offset = (underSlope * std::conj (underWindow)).imag() / power;
        result.frequency = (omega - offset) / twoPi;
        // A real sine puts half its amplitude at the positive frequency, hence the doubling. The
        // value belongs to the frequency this pass started from.
        result.amplitude = 2.0 * std::sqrt (power) / windowSum;
    }

    return result;
}

} // namespace amp_dsp
