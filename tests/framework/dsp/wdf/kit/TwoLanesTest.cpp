/*
 * Checks that functions working on two lanes at once give, in each lane, the same bits as their
 * one-channel forms. Each LaneCase pairs the two forms of one function, and the test runs them
 * over all ordered pairs drawn from arguments(). Pairing every value with every other puts the
 * lanes on different branches, so a result that leaks from one lane into its neighbour shows up.
 */
#include "framework/dsp/wdf/ValveKnee.h"
#include "framework/dsp/wdf/kit/Log.h"
#include "framework/dsp/wdf/kit/Tanh.h"
#include "framework/dsp/wdf/kit/TwoLanes.h"
#include "framework/dsp/wdf/kit/WrightOmega.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <functional>
#include <limits>
#include <vector>

namespace
{
using amp_dsp::wdf::kit::Lanes;

/** Arguments inside and outside every table's range, on both sides of every branch. */
std::vector<double> arguments()
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values { 0.0, -0.0, 1.0e-310, -1.0e-310, 1.0e-30, 1.0e-9, 0.3, 0.4999, 0.5, 0.75, 1.0, 3.7,
                                 20.4, 20.6, 60.0, 135.0, 137.0, 1.0e200, inf, -inf, std::numeric_limits<double>::quiet_NaN() };
    // The count is taken before the loop because push_back grows the vector; testing against
    // size() would never let it end.
    const size_t positives = values.size();
    for (size_t i = 0; i < positives; ++i)
        values.push_back (-values[i]);
    // This adds 244 values to the 42 above, so each function sees 286 * 286 pairs, some 82,000.
    for (double x = -45.0; x < 45.0; x += 0.37)
        values.push_back (x);
    return values;
}

bool sameBits (double a, double b)
{
    // With == a lost sign of zero would pass and a NaN would fail against an identical NaN;
    // comparing bytes settles both.
    return std::memcmp (&a, &b, sizeof (double)) == 0;
}

// One row of the suite: both members must compute the same function, since the plain form is the
// reference for the lanes.
struct LaneCase
{
    const char* name;
    std::function<double (double)> plain;
    std::function<Lanes (Lanes)> inLanes;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo (const LaneCase& c, std::ostream* os)
{
    *os << c.name;
}

// At namespace scope, so the lambdas in the table below can use it without a capture.
const amp_dsp::wdf::kit::AffineWrightOmega diodeOmega { 1.0 / 0.11, -9.0 };

class KitTwoLanes : public testing::TestWithParam<LaneCase>
{
};

// Each lane gives exactly what the function gives that lane's argument alone, whatever the other
// lane holds: inside the tables, outside them and where the lanes take different branches.
TEST_P (KitTwoLanes, EachLaneIsTheOneChannelFunctionBitForBit)
{
    const LaneCase& function = GetParam();
    const auto values = arguments();
    for (double first : values)
        for (double second : values)
        {
            // Reversed pairs occur too, so each value is tried in either lane beside each
            // neighbour.
            const Lanes both = function.inLanes (amp_dsp::wdf::kit::lanes (first, second));
            const double alone[2] { function.plain (first), function.plain (second) };
            ASSERT_TRUE (sameBits (both[0], alone[0]) && sameBits (both[1], alone[1]))
                << first << ", " << second << " gave " << both[0] << ", " << both[1] << " for " << alone[0] << ", " << alone[1];
        }
}

INSTANTIATE_TEST_SUITE_P (
    Functions,
    KitTwoLanes,
    testing::Values (
            LaneCase { "Tanh", [] (double x) { return amp_dsp::wdf::kit::tabulatedTanh (x); },
                       [] (Lanes x) { return amp_dsp::wdf::kit::tabulatedTanh (x); } },
            LaneCase { "Log", [] (double x) { return amp_dsp::wdf::kit::log (x); }, [] (Lanes x) { return amp_dsp::wdf::kit::log (x); } },
            LaneCase { "ValveKnee", [] (double x) { return amp_dsp::wdf::valveKnee (std::abs (x)); },
                       [] (Lanes x) { return amp_dsp::wdf::valveKnee (amp_dsp::wdf::kit::abs (x)); } },
            LaneCase { "AffineWrightOmega", [] (double x) { return diodeOmega (x); }, [] (Lanes x) { return diodeOmega (x); } },
            LaneCase { "ClampAndFinite", [] (double x) { return amp_dsp::wdf::kit::finiteOrZero (std::clamp (x, -24.0, 24.0)); },
                       [] (Lanes x) { return amp_dsp::wdf::kit::finiteOrZero (amp_dsp::wdf::kit::clamp (x, -24.0, 24.0)); } },
            LaneCase { "MinMaxCopysign", [] (double x) { return std::copysign (std::max (std::min (x, 1.5), 0.2), -x); },
                       [] (Lanes x)
                       {
                           using namespace amp_dsp::wdf::kit;
                           // Lanes {} is zero in both lanes, so adding a constant spreads it over
                           // them. For x = 3 the limits give 1.5 and the sign of -x makes it -1.5.
                           // The order of arguments matters for NaN: std::min and std::max return
                           // their first argument when the comparison is false, and the lanes have
                           // to match that.
                           return copysign (max (min (x, Lanes {} + 1.5), Lanes {} + 0.2), -x);
                       } }),
    [] (const testing::TestParamInfo<LaneCase>& row) { return std::string (row.param.name); });
} // namespace
