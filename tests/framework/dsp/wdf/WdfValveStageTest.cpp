/*
 * Tests a valve gain stage through its static curve, its limits on input, supply and component
 * values, its recovery from non-finite input, and a long double reference. Many cases run two
 * instances on the same input and ask for exact equality, which works because a clamped or
 * repeated setting should lead to the same arithmetic. ExactValveStage solves the grid node by
 * Newton's method for each sample, moves its two capacitors on, then applies the curve and the
 * output filter. The stage is compared with it in blocks of 256, with the supply scale held at 1.
 */
#include "framework/dsp/wdf/WdfValveStage.h"
#include "product/dsp/VeskerAmpEngine.h"
#include "tests/support/BuiltForInstructionSet.h"
#include "tests/support/ExactCircuitParts.h"
#include "tests/support/WorstError.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
using amp_dsp::wdf::WdfValveStage;

// Two decaying partials whose size stays below 0.8 * (1 + 0.4) = 1.12; the tests multiply it by 6
// or 8 to reach clipping and grid conduction.
double guitarLike (int n, double rate)
{
    const double t = n / rate;
    return 0.8 * std::exp (-3.0 * t) * (std::sin (2.0 * 3.141592653589793 * 110.0 * t) + 0.4 * std::sin (2.0 * 3.141592653589793 * 330.0 * t));
}

TEST (WdfValveStage, SilenceStaysSilentAfterPrepare)
{
    WdfValveStage stage;
    for (int n = 0; n < 1000; ++n)
        stage.process (guitarLike (n, 48000.0), 1.0);

    // Follows 1000 loud samples, so prepare must clear what they left behind. The peak is taken
    // from the first silent sample on, which would catch a leftover that dies away.
    stage.prepare (192000.0);
    double loudest = 0.0;
    for (int n = 0; n < 192000; ++n)
        loudest = std::max (loudest, std::abs (stage.process (0.0, 1.0)));
    EXPECT_LT (loudest, 1.0e-12);
}

TEST (WdfValveStage, StaticCurveIsZeroForASilentGridInvertsAndTendsToItsShiftedLimits)
{
    WdfValveStage stage;
    const auto& p = stage.getParams();
    // The curve's value at the bias point, added back so that a silent grid gives 0. It also
    // shifts both ends of the curve, as the limits below show.
    const double offset = p.positiveLimit * std::tanh (p.slope * p.biasOffset / p.positiveLimit);

    EXPECT_NEAR (stage.transferCurve (p.biasOffset, 1.0), 0.0, 1.0e-16);
    EXPECT_LT (stage.transferCurve (p.biasOffset + 0.1, 1.0), 0.0);
    EXPECT_GT (stage.transferCurve (p.biasOffset - 0.1, 1.0), 0.0);
    // The tanh half closes in on its limit exponentially, the other half only as a power of the
    // grid voltage, hence the larger input and the wider tolerance on the negative side.
    EXPECT_NEAR (stage.transferCurve (1.0e6, 1.0), offset - p.positiveLimit, 1.0e-12);
    EXPECT_NEAR (stage.transferCurve (-1.0e9, 1.0), offset + p.negativeLimit, 1.0e-6);
}

TEST (WdfValveStage, BlockInPlaceGivesWhatSampleAfterSampleGives)
{
    WdfValveStage one;
    WdfValveStage block;
    for (auto* s : { &one, &block })
        s->prepare (96000.0);

    // Blocks of uneven lengths, loud enough to reach both halves of the curve and grid conduction,
    // a supply below 1 in the middle one, and a NaN that both must treat as silence.
    const int lengths[] = { 1, 37, 500, 64 };
    const double supplies[] = { 1.0, 1.0, 0.8, 1.0 };
    int n = 0;
    // The NaN at n = 300 falls in the third block, which starts at n = 38 and is also the one with
    // a supply of 0.8.
    for (int b = 0; b < 4; ++b)
    {
        double buffer[500];
        double expected[500];
        for (int i = 0; i < lengths[b]; ++i, ++n)
        {
            buffer[i] = n == 300 ? std::numeric_limits<double>::quiet_NaN() : 6.0 * guitarLike (n, 96000.0);
            expected[i] = one.process (buffer[i], supplies[b]);
        }

        block.process (buffer, buffer, static_cast<size_t> (lengths[b]), supplies[b]);
        for (int i = 0; i < lengths[b]; ++i)
            ASSERT_EQ (buffer[i], expected[i]) << "block " << b << " sample " << i;
    }
}

TEST (WdfValveStage, SupplyScaleIsHeldBetween055And115)
{
    WdfValveStage stage;
    for (double u : { -3.0, -0.2, 0.0, 0.4, 5.0 })
    {
        EXPECT_EQ (stage.transferCurve (u, 0.1), stage.transferCurve (u, 0.55));
        EXPECT_EQ (stage.transferCurve (u, 4.0), stage.transferCurve (u, 1.15));
        // Makes sure the scale matters between its limits, or the two equalities above would hold
        // for a stage that ignored it. At u = 0 the bare curve is 0, so the difference there comes
        // from the shift alone.
        EXPECT_NE (stage.transferCurve (u, 0.8), stage.transferCurve (u, 1.0));
    }

    // Away from 1 the curve's shift follows the scaled limit: a silent grid still gives 0.
    EXPECT_NEAR (stage.transferCurve (stage.getParams().biasOffset, 0.8), 0.0, 1.0e-16);
}

TEST (WdfValveStage, SourceVoltageIsClampedTo24Volts)
{
    auto params = WdfValveStage::Params {};
    params.inputScale = 2.0;

    WdfValveStage atLimit;
    WdfValveStage beyond;
    WdfValveStage below;
    for (auto* s : { &atLimit, &beyond, &below })
    {
        s->setParams (params);
        s->prepare (96000.0);
    }

    for (int n = 0; n < 2000; ++n)
    {
        const double sign = (n / 200) % 2 == 0 ? 1.0 : -1.0;
        // The input scale of 2 puts 12 exactly on the 24 V limit. 500 would be 1000 V and must act
        // the same, while 11.9 gives 23.8 V and must differ at each sample.
        const double y = atLimit.process (sign * 12.0, 1.0);
        ASSERT_EQ (y, beyond.process (sign * 500.0, 1.0)) << n;
        ASSERT_NE (y, below.process (sign * 11.9, 1.0)) << n;
    }
}

TEST (WdfValveStage, NonFiniteInputCountsAsSilenceAndTheStageRecovers)
{
    WdfValveStage corrupted;
    WdfValveStage clean;
    corrupted.prepare (48000.0);
    clean.prepare (48000.0);

    const double bad[] = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity() };
    for (int n = 0; n < 4800; ++n)
    {
        // Hits n = 10, 1010, 2010, 3010 and 4010 with NaN, plus infinity, minus infinity, NaN and
        // plus infinity in turn. An infinity has to match the twin's 0.0 and not the 24 V limit.
        const bool corrupt = n % 1000 == 10;
        const double x = guitarLike (n, 48000.0);
        const double y = corrupted.process (corrupt ? bad[(n / 1000) % 3] : x, 1.0);
        ASSERT_TRUE (std::isfinite (y));
        ASSERT_EQ (y, clean.process (corrupt ? 0.0 : x, 1.0)) << n;
    }
}

struct ClampCase
{
    const char* name;
    // A pointer to member, so one test body can set a different component in each case.
    double WdfValveStage::Params::*field;
    double below;
    double minimum;
};

void PrintTo (const ClampCase& s, std::ostream* os)
{
    *os << s.name;
}

class WdfValveStageComponentClamps : public testing::TestWithParam<ClampCase>
{
};

TEST_P (WdfValveStageComponentClamps, ValuesBelowTheMinimumActAsTheMinimum)
{
    const auto& c = GetParam();
    auto low = WdfValveStage::Params {};
    auto atMinimum = low;
    // The dot binds tighter than the member-pointer operator, so this reads low.*(c.field). Both
    // copies start from the defaults and differ in this one field.
    low.*c.field = c.below;
    atMinimum.*c.field = c.minimum;

    WdfValveStage a;
    WdfValveStage b;
    a.setParams (low);
    b.setParams (atMinimum);
    a.prepare (48000.0);
    b.prepare (48000.0);

    for (int n = 0; n < 2000; ++n)
        ASSERT_EQ (a.process (guitarLike (n, 48000.0), 1.0), b.process (guitarLike (n, 48000.0), 1.0));
}

// The minimums are the same ones ExactValveStage applies. A grid capacitance of 0 would otherwise
// give its companion an infinite resistance.
INSTANTIATE_TEST_SUITE_P (Components,
                          WdfValveStageComponentClamps,
                          testing::Values (ClampCase { "SourceResistance", &WdfValveStage::Params::sourceResistance, 10.0, 1000.0 },
                                           ClampCase { "CouplingCapacitance", &WdfValveStage::Params::couplingCapacitance, 1.0e-13, 1.0e-10 },
                                           ClampCase { "GridResistance", &WdfValveStage::Params::gridResistance, 10000.0, 47000.0 },
                                           ClampCase { "GridCapacitance", &WdfValveStage::Params::gridCapacitance, 0.0, 1.0e-11 }),
                          [] (const auto& testInfo) { return testInfo.param.name; });

/** The stage from its circuit equations in long double: the grid node's current balance solved by
    Newton's method for the Shockley diode, the capacitors as trapezoidal companions, the curve and
    the filters from their formulas. */
class ExactValveStage
{
public:
    ExactValveStage (const WdfValveStage::Params& params, double rate)
        : p (params),
          coupling (std::max (p.couplingCapacitance, 1.0e-10), rate),
          gridCapacitor (std::max (p.gridCapacitance, 1.0e-11), rate),
          emphasis (exact_circuit_parts::FirstOrder::highPass (p.emphasisHighPassHz, 100000.0, rate)),
          output (exact_circuit_parts::FirstOrder::highPass (p.outputHighPassHz, 100000.0, rate))
    {
    }

    // The node voltage v must be solved before the capacitors move on, since both updates need v
    // and their old memory. The curve works on v after that and feeds nothing back into the
    // circuit.
    long double process (double x)
    {
        const long double vs = std::clamp (x * p.inputScale, -24.0, 24.0);
        const long double branch = std::max (p.sourceResistance, 1000.0) + coupling.resistance;
        const long double gGrid = 1.0L / std::max (p.gridResistance, 47000.0);
        const long double total = 1.0L / branch + 1.0L / gridCapacitor.resistance + gGrid;
        // The node voltage without the diode: each branch's source weighted by its conductance,
        // divided by the total. The grid resistor goes to ground, so it appears only in total.
        const long double linear = ((vs + coupling.memory) / branch + gridCapacitor.memory / gridCapacitor.resistance) / total;

        // f (v) = total (v - linear) + Is (e^(v / Vt) - 1) rises and is convex: Newton from the
        // right of the root (or from just left of it) converges.
        constexpr long double is = 1.0e-9L, vt = 0.11L;
        // For a positive linear the diode current cannot exceed total * linear, so the logarithm
        // is an upper bound on the root. Starting from a linear of 20 V instead, each step would
        // take off only about vt = 0.11 V, and the 200 steps could run out. For a linear at or
        // below 0 the root lies no more than is / total above it.
        long double v = linear > 0.0L ? std::min (linear, vt * std::log1p (total * linear / is)) : linear;
        for (int i = 0; i < 200; ++i)
        {
            const long double e = std::exp (v / vt);
            // The divisor is the slope of f and is at least total, so it cannot reach 0.
            const long double step = (total * (v - linear) + is * (e - 1.0L)) / (total + is * e / vt);
            v -= step;
            // Relative for large v and absolute near 0. The cap of 200 ends the loop if rounding
            // keeps the steps above this.
            if (std::abs (step) <= 1.0e-18L * (1.0L + std::abs (v)))
                break;
        }

        // The coupling capacitor shares its current with the source resistance, so its update goes
        // through branch. The grid capacitor sits between node and ground, where the trapezoidal
        // rule shortens to 2 v - memory.
        coupling.memory += 2.0L * coupling.resistance * (v - vs - coupling.memory) / branch;
        gridCapacitor.memory = 2.0L * v - gridCapacitor.memory;

        // Adds a high-passed copy of the node voltage, so treble meets the curve at up to 1 +
        // emphasisAmount times its level.
        const long double u = p.biasOffset + v + p.emphasisAmount * emphasis.process (v);
        const long double offset = p.positiveLimit * std::tanh ((long double) p.slope * p.biasOffset / p.positiveLimit);
        long double y;
        if (u >= 0.0L)
        {
            y = -p.positiveLimit * std::tanh (p.slope * u / p.positiveLimit);
        }
        else
        {
            // The minus sign makes w positive for a negative u, as std::pow needs with the
            // exponent 2.2. The factor 0.85 makes this half start less steeply than the tanh half;
            // at w = 1 it gives 0.73 of negativeLimit.
            const long double w = 0.85L * p.slope * -u / p.negativeLimit;
            y = p.negativeLimit * w / std::pow (1.0L + std::pow (w, 2.2L), 1.0L / 2.2L);
        }
        // The offset goes in ahead of the high-pass, so silence enters the filter as 0 and no
        // start-up thump appears.
        return output.process (y + offset);
    }

private:
    // Has to stay first: the capacitors and filters below are initialised from p in declaration
    // order.
    WdfValveStage::Params p;
    exact_circuit_parts::Capacitor coupling;
    exact_circuit_parts::Capacitor gridCapacitor;
    exact_circuit_parts::FirstOrder emphasis;
    exact_circuit_parts::FirstOrder output;
};

struct ConfigurationCase
{
    const char* name;
    WdfValveStage::Params params;
    double rate;
};

void PrintTo (const ConfigurationCase& c, std::ostream* os)
{
    *os << c.name;
}

class WdfValveStageAgainstTheCircuit : public testing::TestWithParam<std::tuple<ConfigurationCase, amp_dsp::InstructionSet>>
{
};

// Loud enough for grid conduction and both halves of the curve, in the stage's blocks.
TEST_P (WdfValveStageAgainstTheCircuit, FollowsTheExactSolutionWithin1e10Volts)
{
    const auto& [c, instructionSet] = GetParam();
    WdfValveStage stage;
    stage.setParams (c.params);
    stage.prepare (c.rate);
    ExactValveStage exact (c.params, c.rate);

    WorstError worst;
    double block[256];
    for (int start = 0; start < static_cast<int> (c.rate / 2); start += 256)
    {
        for (int i = 0; i < 256; ++i)
            block[i] = 8.0 * guitarLike (start + i, c.rate);
        std::vector<long double> expected (256);
        // Reads block while it still holds the input; the in-place call below replaces it with the
        // stage's output.
        for (int i = 0; i < 256; ++i)
            expected[(size_t) i] = exact.process (block[i]);

        amp_dsp::runBuiltFor (instructionSet, [&] { stage.process (block, block, 256, 1.0); });
        for (int i = 0; i < 256; ++i)
        {
            const double error = (double) std::abs (block[i] - expected[(size_t) i]);
            worst.consider (error, start + i);
        }
    }
    EXPECT_LT (worst.value, 1.0e-10) << "worst at sample " << worst.at;
}

// Crosses four parameter sets, each at its own rate from 48 to 384 kHz, with the instruction sets
// of the machine that runs the tests.
INSTANTIATE_TEST_SUITE_P (Configurations,
                          WdfValveStageAgainstTheCircuit,
                          testing::Combine (testing::Values (ConfigurationCase { "PentodeAt96kHz", amp_dsp::VeskerAmpEngine::pentodeStageParams(), 96000.0 },
                                                             ConfigurationCase { "FirstTriodeAt192kHz", amp_dsp::VeskerAmpEngine::firstTriodeParams(), 192000.0 },
                                                             ConfigurationCase { "SecondTriodeAt384kHz", amp_dsp::VeskerAmpEngine::secondTriodeParams(), 384000.0 },
                                                             ConfigurationCase { "DefaultsAt48kHz", WdfValveStage::Params {}, 48000.0 }),
                                            test_support::instructionSetsOfThisCpu()),
                          test_support::ByNameAndInstructionSet {});

TEST (WdfValveStage, ResetClearsEveryMemory)
{
    WdfValveStage used;
    WdfValveStage fresh;
    used.prepare (48000.0);
    fresh.prepare (48000.0);
    for (int n = 0; n < 3000; ++n)
        used.process (guitarLike (n, 48000.0), 1.0);

    // No prepare follows, so reset has to clear the capacitors and filters yet keep the 48 kHz
    // setup for the two outputs to match exactly.
    used.reset();
    for (int n = 0; n < 3000; ++n)
        ASSERT_EQ (used.process (guitarLike (n, 48000.0), 1.0), fresh.process (guitarLike (n, 48000.0), 1.0));
}
} // namespace
