/*
 * Holds two tanh functions against a long double reference: tanhNearZero in ulp below 0.5, and
 * tabulatedTanh in relative error out to 25. Both sweeps try each magnitude with either sign. The
 * last test pins exact results instead, including the saturated ends and the sign of zero.
 */
#include "framework/dsp/wdf/kit/Tanh.h"

#include "tests/support/WorstError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using amp_dsp::wdf::kit::tabulatedTanh;
using amp_dsp::wdf::kit::tanhNearZero;

/** tanh from its exponential definition in long double, (1 - e^-2|x|) / (1 + e^-2|x|) signed, with
    e^-2|x| - 1 taken by expm1 so that small arguments keep their digits. */
long double referenceTanh (long double x)
{
    // For x = 1, m = -0.8647 and the quotient is 0.8647 / 1.1353 = 0.7616. At large |x| m tends to
    // -1, which gives exactly 1.
    const long double m = std::expm1 (-2.0L * std::abs (x));
    return std::copysign (-m / (2.0L + m), x);
}

TEST (KitTanhNearZero, StaysWithinTwoUlpOfTheDefinitionBelowAHalf)
{
    for (double x = 1.0e-6; x < 0.5; x = x * 1.0007 + 1.0e-7)
    {
        for (double signedX : { x, -x })
        {
            const long double expected = referenceTanh (signedX);
            const double ulp = std::nextafter (std::abs (static_cast<double> (expected)), 2.0) - std::abs (static_cast<double> (expected));
            ASSERT_NEAR (tanhNearZero (signedX), static_cast<double> (expected), 2.0 * ulp) << "x = " << signedX;
        }
    }
}

TEST (KitTabulatedTanh, StaysWithin5e14RelativeOfTheDefinitionOverBothSigns)
{
    // Across the switch at 0.5, every join of the pieces, and out past the table's end at 20.5.
    WorstError worst;
    // The step is 0.07 % of x plus a small constant, so points crowd towards zero. Starting above
    // zero keeps the division by expected defined.
    for (double x = 1.0e-6; x < 25.0; x = x * 1.0007 + 1.0e-7)
    {
        for (double signedX : { x, -x })
        {
            const long double expected = referenceTanh (signedX);
            const double relative = (double) std::abs ((tabulatedTanh (signedX) - expected) / expected);
            worst.consider (relative, signedX);
        }
    }
    EXPECT_LT (worst.value, 5.0e-14) << "worst at x = " << worst.at;
}

TEST (KitTabulatedTanh, IsTheNearZeroFormBelowAHalfKeepsZeroSaturatesAndPassesNaN)
{
    // The last value is the largest double below 0.5, the final argument before the switch.
    for (double x : { 1.0e-300, 1.0e-9, 0.1, 0.3, 0.49999999999999994 })
    {
        EXPECT_EQ (tabulatedTanh (x), tanhNearZero (x));
        EXPECT_EQ (tabulatedTanh (-x), tanhNearZero (-x));
    }

    EXPECT_EQ (tabulatedTanh (0.0), 0.0);
    // -0.0 == 0.0 holds, so only the sign bit shows that the sign was kept.
    EXPECT_TRUE (std::signbit (tabulatedTanh (-0.0)));
    for (double x : { 20.5, 800.0, 1.0e300, std::numeric_limits<double>::infinity() })
    {
        EXPECT_EQ (tabulatedTanh (x), 1.0);
        EXPECT_EQ (tabulatedTanh (-x), -1.0);
    }
    EXPECT_TRUE (std::isnan (tabulatedTanh (std::numeric_limits<double>::quiet_NaN())));
}
} // namespace
