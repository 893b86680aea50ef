#include "framework/dsp/wdf/ValveKnee.h"

#include "tests/support/WorstError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using amp_dsp::wdf::valveKnee;

/** w (1 + w^2.2)^(-1/2.2) as written, in long double. */
long double referenceKnee (long double w)
{
    return w * std::pow (1.0L + std::pow (w, 2.2L), -1.0L / 2.2L);
}

TEST (ValveKnee, FollowsTheFormulaWithin1e11RelativeFromTinyToBeyondTheTable)
{
    WorstError worst;

    // Through every piece and its joins, past both ends of the table.
    for (double logW = -30.0; logW < 8.0; logW += 0.25 / 37.0)
    {
        const double w = std::exp (logW);
        const long double exact = referenceKnee (w);
        const double relative = (double) std::abs ((valveKnee (w) - exact) / exact);
        worst.consider (relative, w);
    }

    EXPECT_LT (worst.value, 1.0e-11) << "worst at w = " << worst.at;
}

TEST (ValveKnee, FollowsTheFormulaAtTheEdgesOfItsTable)
{
    // The first piece at t = 0, the last at t just below 1, and the formula on either side.
    using namespace amp_dsp::wdf::valve_knee_table;
    for (const double w : { smallest, std::nextafter (smallest, 1.0), std::nextafter (largest, 0.0), largest, 1.0 + 0x1p-52 })
    {
        const long double exact = referenceKnee (w);
        EXPECT_LT ((double) std::abs ((valveKnee (w) - exact) / exact), 1.0e-11) << "w = " << w;
    }
    EXPECT_EQ (valveKnee (std::nextafter (smallest, 0.0)), std::nextafter (smallest, 0.0));
}

TEST (ValveKnee, IsWItselfForTinyWAndKeepsZeroAndNaN)
{
    for (const double w : { 1.0e-9, 3.0e-12, 1.0e-300 })
        EXPECT_EQ (valveKnee (w), w);

    EXPECT_EQ (valveKnee (0.0), 0.0);
    EXPECT_TRUE (std::isnan (valveKnee (std::numeric_limits<double>::quiet_NaN())));
    EXPECT_NEAR (valveKnee (1.0), std::pow (2.0, -1.0 / 2.2), 1.0e-11);
}
} // namespace
