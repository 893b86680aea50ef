/*
 * Tests a resistor-capacitor low-pass by comparing its impulse response with a difference equation
 * for the same divider, and by probing its limits and stored charge. Each corner case prepares the
 * filter, sets the cutoff, checks the resulting parts and only then compares 4000 samples. The
 * other cases show which calls may disturb a running signal and which must clear it.
 */
#include "framework/dsp/wdf/WdfRcLowPass.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <vector>

namespace
{
using amp_dsp::wdf::WdfRcLowPass;

constexpr double pi = 3.141592653589793;

/** The analogue divider 1 / (1 + s RC) under the bilinear transform s = 2 fs (1 - 1/z) / (1 + 1/z),
    run as a direct-form difference equation. */
std::vector<double> bilinearLowPassImpulseResponse (double r, double c, double fs, int length)
{
    // k equals fs / (pi * corner). For 1400 Hz at 96 kHz it is 21.8, so the impulse gives 1 / (1 +
    // k) = 0.0438 and then 0.0838: the second sample is larger because the trapezoidal rule also
    // counts the previous input.
    const double k = 2.0 * fs * r * c;
    std::vector<double> y (static_cast<size_t> (length));
    double previousX = 0.0;
    double previousY = 0.0;

    for (int n = 0; n < length; ++n)
    {
        const double x = n == 0 ? 1.0 : 0.0;
        previousY = (x + previousX - (1.0 - k) * previousY) / (1.0 + k);
        previousX = x;
        y[static_cast<size_t> (n)] = previousY;
    }

    return y;
}

struct CornerCase
{
    double sampleRate;
    double cornerHz;
    double resistance;
    // The corner after limiting. A request for 5 Hz becomes 20 Hz, and 18000 Hz at 32 kHz becomes
    // 0.45 * 32000 = 14400 Hz.
    double expectedCornerHz;
};

void PrintTo (const CornerCase& s, std::ostream* os)
{
    *os << s.cornerHz << " Hz with " << s.resistance << " ohm at " << s.sampleRate << " Hz";
}

class WdfRcLowPassCorners : public testing::TestWithParam<CornerCase>
{
};

TEST_P (WdfRcLowPassCorners, ImpulseResponseIsTheBilinearTransformOfTheRcDivider)
{
    const auto& p = GetParam();
    WdfRcLowPass filter (100000.0, 4.7e-9);
    filter.prepare (p.sampleRate);
    filter.setCutoff (p.cornerHz, p.resistance);

    const double expectedC = 1.0 / (2.0 * pi * p.expectedCornerHz * p.resistance);
    EXPECT_NEAR (filter.getCapacitance(), expectedC, 1.0e-12 * expectedC);
    EXPECT_EQ (filter.getResistance(), p.resistance);

    // Uses the filter's own capacitance, already checked above, so a mismatch here points to the
    // recursion and not to the cutoff formula.
    const auto expected = bilinearLowPassImpulseResponse (p.resistance, filter.getCapacitance(), p.sampleRate, 4000);
    for (size_t n = 0; n < expected.size(); ++n)
        ASSERT_NEAR (filter.process (n == 0 ? 1.0 : 0.0), expected[n], 1.0e-12) << "sample " << n;
}

INSTANTIATE_TEST_SUITE_P (Corners,
                          WdfRcLowPassCorners,
                          testing::Values (CornerCase { 96000.0, 1400.0, 22000.0, 1400.0 },
                                           CornerCase { 192000.0, 10400.0, 10000.0, 10400.0 },
                                           CornerCase { 48000.0, 5.0, 10000.0, 20.0 },
                                           CornerCase { 32000.0, 18000.0, 22000.0, 14400.0 },
                                           CornerCase { 384000.0, 18000.0, 22000.0, 18000.0 }));

TEST (WdfRcLowPass, ResistanceBelowTenOhmsIsRaisedButTheCapacitanceUsesTheValueAsked)
{
    WdfRcLowPass filter (100000.0, 4.7e-9);
    filter.setCutoff (1000.0, 2.0);
    EXPECT_EQ (filter.getResistance(), 10.0);
    // Two ohm give 79.6 uF, and with the raised 10 ohm the real corner falls to 200 Hz.
    EXPECT_DOUBLE_EQ (filter.getCapacitance(), 1.0 / (2.0 * pi * 1000.0 * 2.0));
}

TEST (WdfRcLowPass, CapacitanceNeverFallsBelowOnePicofarad)
{
    WdfRcLowPass filter (100000.0, 4.7e-9);
    filter.setCutoff (20000.0, 1.0e9);
    EXPECT_EQ (filter.getCapacitance(), 1.0e-12);
}

TEST (WdfRcLowPass, SettingTheSameCutoffAgainLeavesTheSignalUndisturbed)
{
    WdfRcLowPass once (100000.0, 4.7e-9);
    WdfRcLowPass repeated (100000.0, 4.7e-9);
    for (auto* f : { &once, &repeated })
    {
        f->prepare (96000.0);
        f->setCutoff (3000.0, 22000.0);
    }

    for (int n = 0; n < 2000; ++n)
    {
        const double x = std::sin (0.05 * n);
        // Repeated for each sample: a call that reset the state even once would part the two
        // outputs.
        repeated.setCutoff (3000.0, 22000.0);
        ASSERT_EQ (once.process (x), repeated.process (x));
    }
}

TEST (WdfRcLowPass, ConstantInputSettlesAtTheInputValueAfterPrepare)
{
    WdfRcLowPass filter (100000.0, 4.7e-9);
    filter.setCutoff (200.0, 10000.0);
    filter.process (-3.0);
    filter.prepare (48000.0);

    double y = 0.0;
    // At 200 Hz the time constant is about 38 samples, so after 48000 the start no longer counts
    // and the gain at DC, exactly 1, is what remains.
    for (int n = 0; n < 48000; ++n)
        y = filter.process (0.8);
    EXPECT_NEAR (y, 0.8, 1.0e-12);
}

TEST (WdfRcLowPass, ResetStartsFromAnUnchargedCapacitor)
{
    WdfRcLowPass filter (100000.0, 4.7e-9);
    filter.prepare (48000.0);
    filter.setCutoff (20.0, 10000.0);
    for (int n = 0; n < 10000; ++n)
        filter.process (1.0);

    // After 10000 samples, some 26 time constants, the output is close to 1. From an empty
    // capacitor the first step gives only 1 / (1 + k) = 0.0013 with k = 764, which the bound of
    // 0.01 tells apart.
    filter.reset();
    EXPECT_LT (filter.process (1.0), 0.01);
}
} // namespace
