/*
 * Measures the kit's exp and log against the long double library functions, in units of the last
 * place of a double. Random and hand-picked arguments go through errorInUlp, which divides the
 * difference by the spacing of doubles at the reference. Where the fast forms hand over to the
 * library, the last test asks for the library's exact double result instead.
 */
#include "framework/dsp/wdf/kit/Exp.h"
#include "framework/dsp/wdf/kit/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace
{
namespace kit = amp_dsp::wdf::kit;

double ulpOf (long double value)
{
    const double magnitude = std::abs (static_cast<double> (value));
    // The gap to the next double away from zero: 2^-52 at 1.0, but half that just below 1.0.
    return std::nextafter (magnitude, std::numeric_limits<double>::infinity()) - magnitude;
}

double errorInUlp (double result, long double reference)
{
    // The subtraction stays in long double, because rounding the reference to double first could
    // shift the measured error by up to half an ulp.
    return static_cast<double> (std::abs (static_cast<long double> (result) - reference)) / ulpOf (reference);
}

TEST (KitExp, StaysWithinOneUlpOfLongDoubleOverItsFastRange)
{
    std::mt19937_64 random (7);
    std::uniform_real_distribution<double> wide (-708.0, 708.0);
    std::uniform_real_distribution<double> audio (-45.0, 45.0); // where the circuits use it

    for (int i = 0; i < 400000; ++i)
    {
        const double x = i % 2 == 0 ? wide (random) : audio (random);
        ASSERT_LE (errorInUlp (kit::exp (x), std::exp (static_cast<long double> (x))), 1.0) << "x = " << x;
    }

    // Around the table's cell edges, where the rounding of k flips.
    for (int k = -4000; k <= 4000; ++k)
    {
        // Edges sit half a cell off the multiples of the cell width, out to about 43.3 on either
        // side; the neighbouring doubles catch a k rounded either way.
        const double edge = (k + 0.5) * 0.010830424696223418;
        for (const double x : { std::nextafter (edge, -1.0e9), edge, std::nextafter (edge, 1.0e9) })
            ASSERT_LE (errorInUlp (kit::exp (x), std::exp (static_cast<long double> (x))), 1.0) << "x = " << x;
    }
}

TEST (KitLog, StaysWithinOneAndAHalfUlpOfLongDoubleFromTinyToHuge)
{
    std::mt19937_64 random (11);
    std::uniform_real_distribution<double> exponent (-700.0, 700.0);
    std::uniform_real_distribution<double> nearOne (-0.05, 0.05);

    for (int i = 0; i < 400000; ++i)
    {
        // Close to 1 the result is small and its relative error the hard part.
        const double x = i % 3 == 0 ? 1.0 + nearOne (random) : std::exp (exponent (random));
        ASSERT_LE (errorInUlp (kit::log (x), std::log (static_cast<long double> (x))), 1.5) << "x = " << x;
    }

    for (const double x : { 1.0, std::nextafter (1.0, 2.0), std::nextafter (1.0, 0.0), 0.6875, 1.375, 2.0, 0.5,
                            std::numeric_limits<double>::min(), std::numeric_limits<double>::max() })
        EXPECT_LE (errorInUlp (kit::log (x), std::log (static_cast<long double> (x))), 1.5) << "x = " << x;
}

TEST (KitExpAndLog, GiveTheLibraryResultWhereTheyHandOver)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double denormal = std::numeric_limits<double>::denorm_min() * 12345.0;

    for (const double x : { 708.5, 709.7, 710.0, -708.5, -745.0, -746.0, inf, -inf })
        EXPECT_EQ (kit::exp (x), std::exp (x)) << "x = " << x;

    for (const double x : { 0.0, -0.0, denormal, inf })
        EXPECT_EQ (kit::log (x), std::log (x)) << "x = " << x;

    // NaN compares unequal even to itself, so EXPECT_EQ could not check these.
    EXPECT_TRUE (std::isnan (kit::exp (std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE (std::isnan (kit::log (std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE (std::isnan (kit::log (-1.0)));
    EXPECT_TRUE (std::isnan (kit::log (-inf)));
}
} // namespace
