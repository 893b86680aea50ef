/*
 * Checks a Wright omega function, the solution y of y + ln y = x, against a long double reference.
 * The stored polynomial pieces are tested by themselves first, then the public function over a
 * wide sweep of arguments, and last the form that takes v and evaluates at offset + scale * v.
 * Both accuracy tests share sweep() and keep the largest relative error with the argument where it
 * occurred, so a failure names the spot to look at.
 */
#include "framework/dsp/wdf/kit/WrightOmega.h"

#include "tests/support/ExactCircuitParts.h"
#include "tests/support/WorstError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace
{
using amp_dsp::wdf::kit::AffineWrightOmega;
using amp_dsp::wdf::kit::wrightOmega;
namespace table = amp_dsp::wdf::kit::wright_omega_table;

std::vector<double> sweep()
{
    std::vector<double> xs;
    for (double x = -700.0; x < -40.0; x += 0.37) // below about -708 omega is subnormal
        xs.push_back (x);
    for (double x = -40.0; x < 200.0; x += 0.0009765625 * 0.73)
        xs.push_back (x);
    for (double x = 200.0; x < 1.0e12; x *= 1.013)
        xs.push_back (x);
    // The ends and joins of the pieces, and just either side of them.
    for (double x : { -8.0, 8.0, 136.0 })
        for (double y : { std::nextafter (x, -1.0e300), x, std::nextafter (x, 1.0e300) })
            xs.push_back (y);
    return xs;
}

TEST (WrightOmega, EveryTabulatedPieceSolvesTheDefiningEquationAcrossItsSpan)
{
    // Evaluates the raw coefficients by Horner's rule in long double, so the table is measured
    // without double rounding. Piece i runs from start + i / inverseStep to start + (i + 1) /
    // inverseStep while t goes from 0 to 1. Taking both t = 0 and t = 1 checks a join from either
    // side.
    const auto check = [] (const amp_dsp::wdf::kit::PolynomialPiece* pieces, int count, double start, double inverseStep)
    {
        for (int i = 0; i < count; ++i)
        {
            for (const long double t : { 0.0L, 0.25L, 0.5L, 0.75L, 1.0L })
            {
                long double value = 0.0L;
                for (int k = amp_dsp::wdf::kit::PolynomialPiece::degree; k >= 0; --k)
                    value = value * t + pieces[i].coefficients[k];

                const long double x = start + (i + t) / inverseStep;
                const long double y = exact_circuit_parts::wrightOmega (x);
                ASSERT_NEAR ((double) value, (double) y, 5.0e-11 * (double) y) << "x = " << (double) x;
            }
        }
    };

    check (table::fine, table::finePieces, table::fineStart, table::fineInverseStep);
    check (table::coarse, table::coarsePieces, table::coarseStart, table::coarseInverseStep);
}

TEST (WrightOmega, IsAccurateToAbout1e10RelativeFromUnderflowToHugeArguments)
{
    WorstError worst;

    for (double x : sweep())
    {
        const long double exact = exact_circuit_parts::wrightOmega (x);
        const double relative = (double) std::abs ((wrightOmega (x) - exact) / exact);
        worst.consider (relative, x);
    }

    EXPECT_LT (worst.value, 1.0e-10) << "worst at x = " << worst.at;
}

TEST (WrightOmega, MatchesKnownValuesAndUnderflowsToZero)
{
    EXPECT_NEAR (wrightOmega (1.0), 1.0, 1.0e-12);            // 1 + ln 1 = 1
    // With y = e, y + ln y is e + 1, hence this argument.
    EXPECT_NEAR (wrightOmega (std::exp (1.0) + 1.0), std::exp (1.0), 1.0e-10);
    EXPECT_NEAR (wrightOmega (0.0), 0.56714329040978387, 1.0e-12); // the omega constant, W(1)
    EXPECT_EQ (wrightOmega (-1.0e4), 0.0);
}

struct AffineCase
{
    const char* name;
    double scale;
    double offset;
};

void PrintTo (const AffineCase& c, std::ostream* os)
{
    *os << c.name;
}

class WrightOmegaOfAnAffineArgument : public testing::TestWithParam<AffineCase>
{
};

// As the diodes meet it: waves of either sign, through the fine pieces and out of them at both ends.
TEST_P (WrightOmegaOfAnAffineArgument, IsAccurateToAbout1e10RelativeWhereverTheArgumentFalls)
{
    const auto& c = GetParam();
    const AffineWrightOmega omega (c.scale, c.offset);

    WorstError worst;
    for (double x : sweep())
    {
        // v is rounded to double, so the reference is taken at offset + scale * v and not at x;
        // otherwise that rounding would count as an error of the function. In the first case x =
        // -8 gives v = 0.8 * 0.11 = 0.088.
        const double v = (x - c.offset) / c.scale;
        const long double exact = exact_circuit_parts::wrightOmega ((long double) c.offset + (long double) c.scale * v);
        const double relative = (double) std::abs ((omega (v) - exact) / exact);
        worst.consider (relative, v);
    }

    EXPECT_LT (worst.value, 1.0e-10) << "worst at v = " << worst.at;
    EXPECT_TRUE (std::isnan (omega (std::numeric_limits<double>::quiet_NaN())));
    // The sign opposes that of scale, so the argument is hugely negative in each case: scale -1 /
    // 0.27 turns v = 1e300 into about -3.7e300, still finite.
    EXPECT_EQ (omega (-std::copysign (1.0e300, c.scale)), 0.0);
}

INSTANTIATE_TEST_SUITE_P (Diodes,
                          WrightOmegaOfAnAffineArgument,
                          testing::Values (AffineCase { "ValveGridDiode", 1.0 / 0.11, -8.8 },
                                           AffineCase { "PowerPairForward", 1.0 / 0.27, -6.9 },
                                           AffineCase { "PowerPairReverse", -1.0 / 0.27, -6.9 },
                                           AffineCase { "Identity", 1.0, 0.0 }),
                          [] (const auto& testInfo) { return testInfo.param.name; });
} // namespace
