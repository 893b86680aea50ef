#include "framework/dsp/wdf/kit/Diode.h"
#include "framework/dsp/wdf/kit/ResistiveVoltageSource.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <vector>

namespace
{
using namespace amp_dsp::wdf::kit;

using Source = ResistiveVoltageSource<double>;

/** The reflected wave that satisfies the port equation exactly: with v = (a + b) / 2 and
    i = (a - b) / 2R, solve (a - v) / R = Is (exp (v / nVt) - 1) for v by bisection in long double. */
long double exactDiodeReflection (long double a, long double r, long double is, long double vt)
{
    long double lo = std::min (a, 0.0L);
    long double hi = std::max (a, 0.0L);
    for (int i = 0; i < 200; ++i)
    {
        const long double v = 0.5L * (lo + hi);
        const long double g = (a - v) / r - is * std::expm1 (v / vt);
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

struct DiodeCase
{
    const char* name;
    double portResistance;
    double saturationCurrent;
    double thermalVoltage;
    double numDiodes;
};

void PrintTo (const DiodeCase& s, std::ostream* os)
{
    *os << s.name;
}

class DiodeRoot : public testing::TestWithParam<DiodeCase>
{
};

TEST_P (DiodeRoot, ClosedFormMatchesTheImplicitPortEquationOverAWideRange)
{
    const auto& p = GetParam();
    Diode<double, Source> diode (Source (p.portResistance), p.saturationCurrent, p.thermalVoltage, p.numDiodes);
    auto& source = diode.port();

    const double rIs = p.portResistance * p.saturationCurrent;
    for (double a : incidentWaves())
    {
        source.setVoltage (a); // a matched source reflects its voltage: the diode sees a
        diode.evaluate();
        ASSERT_EQ (diode.incidentWave(), a);

        const double exact = (double) exactDiodeReflection (a, p.portResistance, p.saturationCurrent, p.numDiodes * p.thermalVoltage);
        // b is a difference of terms as large as a (and R Is for tiny waves), so its error scales
        // with those, not with b itself.
        ASSERT_NEAR (diode.reflectedWave(), exact, 1.0e-10 * std::abs (a) + 1.0e-9 * rIs) << "a = " << a;
        EXPECT_EQ (source.incidentWave(), diode.reflectedWave());
    }
}

INSTANTIATE_TEST_SUITE_P (Diodes,
                          DiodeRoot,
                          testing::Values (DiodeCase { "ValveGridAt192k", 30000.0, 1.0e-9, 0.11, 1.0 },
                                           DiodeCase { "HighResistance", 1.0e6, 1.0e-9, 0.11, 1.0 },
                                           DiodeCase { "LowResistanceTwoInSeries", 1000.0, 2.52e-9, 0.02585, 2.0 },
                                           DiodeCase { "PowerGrid", 10700.0, 2.5e-8, 0.27, 1.0 }),
                          [] (const auto& testInfo) { return testInfo.param.name; });

TEST (DiodeRoot, FollowsTheChildsPortResistance)
{
    Diode<double, Source> diode (Source (1000.0), 1.0e-9, 0.11);
    // A copy holds its own child, wired to itself.
    Diode<double, Source> copy (diode);

    for (auto* root : { &diode, &copy })
    {
        root->port().setResistance (220000.0);
        root->port().setVoltage (2.0);
        root->evaluate();

        EXPECT_NEAR (root->reflectedWave(), (double) exactDiodeReflection (2.0L, 220000.0L, 1.0e-9L, 0.11L), 1.0e-9);
    }
}
} // namespace
