/*
 * Tests a resistor-capacitor high-pass against a difference equation derived separately from the
 * analogue divider, then checks its component limits and its handling of state. Cutoff requests
 * become a capacitance for the given resistance, and the tests read both back before they trust
 * the response. The remaining cases cover what prepare, setCutoff and reset keep or clear while a
 * signal is running.
 */
#include "framework/dsp/wdf/WdfRcHighPass.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <vector>

namespace
{
using amp_dsp::wdf::WdfRcHighPass;

constexpr double pi = 3.141592653589793;

/** The analogue divider s RC / (1 + s RC) under the bilinear transform s = 2 fs (1 - 1/z) / (1 + 1/z),
    run as a direct-form difference equation. */
std::vector<double> bilinearHighPassImpulseResponse (double r, double c, double fs, int length)
{
    // k equals fs / (pi * corner). The first output is k / (1 + k) and the pole (k - 1) / (k + 1):
    // 12 Hz at 48 kHz gives k = 1273, a first output of 0.9992 and a pole of 0.9984.
    const double k = 2.0 * fs * r * c;
    std::vector<double> y (static_cast<size_t> (length));
    double previousX = 0.0;
    double previousY = 0.0;

    for (int n = 0; n < length; ++n)
    {
        const double x = n == 0 ? 1.0 : 0.0;
        previousY = (k * (x - previousX) - (1.0 - k) * previousY) / (1.0 + k);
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
    // The corner after limiting. A request for 0.5 Hz becomes 1 Hz, and 30000 Hz at 44.1 kHz
    // becomes 0.45 * 44100 = 19845 Hz.
    double expectedCornerHz;
};

void PrintTo (const CornerCase& s, std::ostream* os)
{
    *os << s.cornerHz << " Hz with " << s.resistance << " ohm at " << s.sampleRate << " Hz";
}

class WdfRcHighPassCorners : public testing::TestWithParam<CornerCase>
{
};

TEST_P (WdfRcHighPassCorners, ImpulseResponseIsTheBilinearTransformOfTheRcDivider)
{
    const auto& p = GetParam();
    WdfRcHighPass filter (22.0e-9, 1.0e6);
    // Comes before setCutoff because the upper limit on the corner follows the sample rate.
    filter.prepare (p.sampleRate);
    filter.setCutoff (p.cornerHz, p.resistance);

    const double expectedC = 1.0 / (2.0 * pi * p.expectedCornerHz * p.resistance);
    EXPECT_NEAR (filter.getCapacitance(), expectedC, 1.0e-12 * expectedC);
    EXPECT_EQ (filter.getResistance(), p.resistance);

    const auto expected = bilinearHighPassImpulseResponse (p.resistance, filter.getCapacitance(), p.sampleRate, 4000);
    for (size_t n = 0; n < expected.size(); ++n)
        ASSERT_NEAR (filter.process (n == 0 ? 1.0 : 0.0), expected[n], 1.0e-12) << "sample " << n;
}

INSTANTIATE_TEST_SUITE_P (Corners,
                          WdfRcHighPassCorners,
                          testing::Values (CornerCase { 48000.0, 12.0, 100000.0, 12.0 },
                                           CornerCase { 192000.0, 2500.0, 100000.0, 2500.0 },
                                           CornerCase { 96000.0, 0.5, 100000.0, 1.0 },
                                           CornerCase { 44100.0, 30000.0, 100000.0, 19845.0 },
                                           CornerCase { 384000.0, 160.0, 1000.0, 160.0 }));

TEST (WdfRcHighPass, ResistanceBelowTenOhmsIsRaisedButTheCapacitanceUsesTheValueAsked)
{
    WdfRcHighPass filter (22.0e-9, 1.0e6);
    filter.setCutoff (1000.0, 2.0);
    EXPECT_EQ (filter.getResistance(), 10.0);
    // The capacitance is 79.6 uF, worked out from 2 ohm. With the 10 ohm in use the real corner is
    // therefore 200 Hz, not 1000 Hz.
    EXPECT_DOUBLE_EQ (filter.getCapacitance(), 1.0 / (2.0 * pi * 1000.0 * 2.0));
}

TEST (WdfRcHighPass, CapacitanceNeverFallsBelowOnePicofarad)
{
    WdfRcHighPass filter (22.0e-9, 1.0e6);
    // The formula would give about 8e-15 F, far below the floor.
    filter.setCutoff (20000.0, 1.0e9);
    EXPECT_EQ (filter.getCapacitance(), 1.0e-12);
}

TEST (WdfRcHighPass, SettingTheSameCutoffAgainLeavesTheSignalUndisturbed)
{
    WdfRcHighPass once (22.0e-9, 1.0e6);
    WdfRcHighPass repeated (22.0e-9, 1.0e6);
    for (auto* f : { &once, &repeated })
    {
        f->prepare (48000.0);
        f->setCutoff (40.0, 100000.0);
    }

    for (int n = 0; n < 2000; ++n)
    {
        const double x = std::sin (0.01 * n) + 0.3;
        // Called between samples, so a repeat that cleared or rescaled the capacitor's state would
        // break the exact match.
        repeated.setCutoff (40.0, 100000.0);
        ASSERT_EQ (once.process (x), repeated.process (x));
    }
}

TEST (WdfRcHighPass, ConstantInputDecaysTowardsZeroAfterPrepare)
{
    WdfRcHighPass filter (22.0e-9, 1.0e6);
    filter.setCutoff (12.0, 100000.0);
    filter.process (5.0);
    filter.prepare (96000.0);

    double y = 0.0;
    // The time constant at 12 Hz is 13.3 ms, so one second spans about 75 of them and only
    // rounding is left.
    for (int n = 0; n < 96000; ++n)
        y = filter.process (1.0);
    EXPECT_LT (std::abs (y), 1.0e-9);
}

TEST (WdfRcHighPass, PrepareKeepsTheAnalogueCornerAndRateAtOrBelow1000MeansTheDefault)
{
    WdfRcHighPass filter (22.0e-9, 1.0e6);
    filter.setCutoff (100.0, 100000.0);
    const double c = filter.getCapacitance();

    filter.prepare (500.0);
    EXPECT_EQ (filter.getCapacitance(), c);

    // The rate tells in the first sample: 100 Hz gives 0.9935 at 48000 Hz but would give 0.614 at
    // 500 Hz.
    const auto expected = bilinearHighPassImpulseResponse (100000.0, c, 48000.0, 500);
    for (size_t n = 0; n < expected.size(); ++n)
        ASSERT_NEAR (filter.process (n == 0 ? 1.0 : 0.0), expected[n], 1.0e-12);
}

TEST (WdfRcHighPass, ResetStartsFromAnUnchargedCapacitor)
{
    WdfRcHighPass filter (22.0e-9, 1.0e6);
    filter.prepare (48000.0);
    filter.setCutoff (1.0, 100000.0);
    for (int n = 0; n < 1000; ++n)
        filter.process (0.7);

    // By now the capacitor holds about 0.086, which would pull the next output down to 0.164.
    // Uncharged, the 1 Hz filter passes 0.25 almost whole.
    filter.reset();
    EXPECT_NEAR (filter.process (0.25), 0.25, 1.0e-4);
}
} // namespace
