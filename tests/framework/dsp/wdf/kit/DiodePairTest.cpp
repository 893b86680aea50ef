#include "framework/dsp/wdf/kit/DiodePair.h"
#include "framework/dsp/wdf/kit/ResistiveVoltageSource.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <vector>

namespace
{
using namespace amp_dsp::wdf::kit;

using Source = ResistiveVoltageSource<double>;

/** The reflected wave that satisfies the exact anti-parallel pair equation: with v = (a + b) / 2
    and i = (a - b) / 2R, solve (a - v) / R = 2 Is sinh (v / nVt) for v by bisection in long double. */
long double exactPairReflection (long double a, long double r, long double is, long double vt)
{
    long double lo = std::min (a, 0.0L);
    long double hi = std::max (a, 0.0L);
    for (int i = 0; i < 200; ++i)
    {
        const long double v = 0.5L * (lo + hi);
        const long double g = (a - v) / r - 2.0L * is * std::sinh (v / vt);
        (g > 0.0L ? lo : hi) = v;
    }
    return 2.0L * (0.5L * (lo + hi)) - a;
}

std::vector<double> incidentWaves()
{
    std::vector<double> waves;
    for (double a = -48.0; a <= 48.0; a += 0.0137)
        waves.push_back (a);
    for (double tiny = 1.0e-12; tiny < 1.0; tiny *= 3.7)
    {
        waves.push_back (tiny);
        waves.push_back (-tiny);
    }
    waves.push_back (0.0);
    return waves;
}

struct PairCase
{
    const char* name;
    double portResistance;
    double saturationCurrent;
    double thermalVoltage;
    // Allowed difference between the closed form, which adds the two diodes' currents as if each
    // conducted alone, and the exact two-diode equation, in units of R Is. The difference peaks
    // where one diode conducts hard and the other's tiny current is misplaced (|v| of 5 to 8 Vt):
    // measured 3e-4 R Is (7e-8 V) for the power stage's grid at 10.7 kohm, 1e-4 R Is for a
    // silicon clipper and 2.5e-3 R Is (6e-6 V) at 100 kohm.
    double toleranceInRIs;
};

void PrintTo (const PairCase& s, std::ostream* os)
{
    *os << s.name;
}

class DiodePairRoot : public testing::TestWithParam<PairCase>
{
};

TEST_P (DiodePairRoot, ClosedFormStaysWithinAFractionOfRIsOfTheExactPairEquation)
{
    const auto& p = GetParam();
    DiodePair<double, Source> pair (Source (p.portResistance), p.saturationCurrent, p.thermalVoltage);
    auto& source = pair.port();

    const double rIs = p.portResistance * p.saturationCurrent;
    for (double a : incidentWaves())
    {
        source.setVoltage (a);
        pair.evaluate();
        const double exact = (double) exactPairReflection (a, p.portResistance, p.saturationCurrent, p.thermalVoltage);
        ASSERT_NEAR (pair.reflectedWave(), exact, p.toleranceInRIs * rIs + 1.0e-10 * std::abs (a)) << "a = " << a;
    }
}

INSTANTIATE_TEST_SUITE_P (Pairs,
                          DiodePairRoot,
                          testing::Values (PairCase { "PowerGridAt192k", 10700.0, 2.5e-8, 0.27, 4.0e-4 },
                                           PairCase { "PowerGridAt48k", 10000.0, 2.5e-8, 0.27, 4.0e-4 },
                                           PairCase { "SiliconClipper", 2200.0, 2.52e-9, 0.02585, 2.0e-4 },
                                           PairCase { "HighResistance", 100000.0, 2.5e-8, 0.27, 3.0e-3 }),
                          [] (const auto& testInfo) { return testInfo.param.name; });

TEST (DiodePairRoot, IsOddSymmetricAndLinearForSmallWaves)
{
    DiodePair<double, Source> pair (Source (10700.0), 2.5e-8, 0.27);
    auto& source = pair.port();

    for (double a : incidentWaves())
    {
        source.setVoltage (a);
        pair.evaluate();
        const double positive = pair.reflectedWave();
        source.setVoltage (-a);
        pair.evaluate();
        ASSERT_EQ (pair.reflectedWave(), -positive) << "a = " << a;
    }

    // Small signals see the pair's conductance 2 Is / Vt: b / a = (1 - R G) / (1 + R G).
    const double rg = 10700.0 * 2.0 * 2.5e-8 / 0.27;
    source.setVoltage (1.0e-6);
    pair.evaluate();
    EXPECT_NEAR (pair.reflectedWave() / 1.0e-6, (1.0 - rg) / (1.0 + rg), 1.0e-6);
}
} // namespace
