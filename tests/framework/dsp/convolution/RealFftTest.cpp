/*
 * Compares an in-place real FFT with a double-precision sum over the DFT definition, then requires
 * that forward followed by inverse returns the input and that neither transform allocates. One
 * float buffer serves both directions: it holds N samples before forward and N / 2 + 1 interleaved
 * complex bins after it.
 */
#include "framework/dsp/convolution/RealFft.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

namespace
{
using amp_dsp::RealFft;

std::vector<float> noise (int samples, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> level (-1.0f, 1.0f);
    // Two floats more than the samples make room for the Nyquist bin: 8 samples become 5 complex
    // bins, which fill 10 floats.
    std::vector<float> x ((size_t) samples + 2);
    for (int i = 0; i < samples; ++i)
        x[(size_t) i] = level (random);
    return x;
}

/** The discrete Fourier transform by its definition, in double precision. */
std::complex<double> dftBin (const std::vector<float>& x, int samples, int k)
{
    std::complex<double> sum;
    for (int n = 0; n < samples; ++n)
        sum += (double) x[(size_t) n] * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * k * n / samples);
    return sum;
}

class RealFftOrders : public testing::TestWithParam<int>
{
};

TEST_P (RealFftOrders, ForwardGivesTheBinsOfTheDefinitionAsJucesRealTransformLaysThemOut)
{
    const auto order = GetParam();
    const auto samples = 1 << order;
    RealFft fft (order);
    ASSERT_EQ (fft.getSize(), samples);

    const auto x = noise (samples, 5);
    auto bins = x;
    fft.forward (bins.data());

    // Rounding error grows with the number of terms summed, so the bound scales with N: 1.6e-5 at
    // 8 points, about 0.016 at 8192.
    const auto tolerance = 2.0e-6 * samples;
    for (int k = 0; k <= samples / 2; ++k)
    {
        const auto expected = dftBin (x, samples, k);
        ASSERT_NEAR (bins[(size_t) (2 * k)], expected.real(), tolerance) << "bin " << k;
        ASSERT_NEAR (bins[(size_t) (2 * k + 1)], expected.imag(), tolerance) << "bin " << k;
    }

    // Exact zeros are required here; a small residue would pass the tolerance in the loop above.
    EXPECT_EQ (bins[1], 0.0f) << "the DC bin is real";
    EXPECT_EQ (bins[(size_t) samples + 1], 0.0f) << "the Nyquist bin is real";
}

TEST_P (RealFftOrders, InverseGivesBackTheSamples)
{
    const auto order = GetParam();
    const auto samples = 1 << order;
    RealFft fft (order);

    const auto x = noise (samples, 9);
    auto buffer = x;
    fft.forward (buffer.data());
    fft.inverse (buffer.data());

    for (int n = 0; n < samples; ++n)
        ASSERT_NEAR (buffer[(size_t) n], x[(size_t) n], 1.0e-5f) << "sample " << n;
}

INSTANTIATE_TEST_SUITE_P (Sizes, RealFftOrders, testing::Values (1, 2, 3, 8, 11, 13),
                          [] (const auto& testInfo) { return std::to_string (1 << testInfo.param) + "Points"; });

TEST (RealFft, TransformsAllocateNothing)
{
    for (const auto order : { 8, 9, 10, 11, 12, 13 })
    {
        RealFft fft (order);
        auto buffer = noise (1 << order, 3);

        // Created only once the transform and its buffer exist, so that allocations made by the
        // setup stay outside the measured span.
        test_support::AllocationCounter allocations;
        fft.forward (buffer.data());
        fft.inverse (buffer.data());
        EXPECT_EQ (allocations.count(), 0u) << (1 << order) << " points";
    }
}

} // namespace
