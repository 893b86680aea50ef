/*
 * Checks a power amplifier stage in three ways: single behaviours such as sag, drive limits and
 * non-finite input, agreement between its ways of running, and agreement with a long double
 * reference. Parameters, where a case changes them, go in before prepare; then comes a guitar-like
 * tone, a square wave or constants, and the getters are read after process. The stage carries
 * state from sample to sample, so compared stages are separate instances given the same input in
 * the same order. ExactPowerStage works out the expected output sample by sample, while the stage
 * under test runs in blocks of 256.
 */
#include "framework/dsp/wdf/WdfPowerStage.h"
#include "product/dsp/VeskerAmpEngine.h"
#include "tests/support/BuiltForInstructionSet.h"
#include "tests/support/ExactCircuitParts.h"
#include "tests/support/WorstError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace
{
using amp_dsp::wdf::WdfPowerStage;

// A decaying tone of two partials that starts at 0 and stays below 0.6 * (1 + 0.5) = 0.9, so a
// test's factor sets the level: 12 times it stays under 10.8. It depends on n and rate alone,
// which lets two stages get identical input from separate calls.
double guitarLike (int n, double rate)
{
    const double t = n / rate;
    return 0.6 * std::exp (-2.0 * t) * (std::sin (2.0 * 3.141592653589793 * 82.4 * t) + 0.5 * std::sin (2.0 * 3.141592653589793 * 247.0 * t));
}

TEST (WdfPowerStage, SilenceGivesSilenceNoSagAndAZeroMeter)
{
    WdfPowerStage stage;
    stage.prepare (96000.0);
    for (int n = 0; n < 9600; ++n)
        ASSERT_EQ (stage.process (0.0), 0.0);
    EXPECT_EQ (stage.getSupplyFactor(), 1.0);
    EXPECT_EQ (stage.getSagDb(), 0.0f);
}

TEST (WdfPowerStage, SagCoefficientsAreOnePoleTimeConstantsAtTheStageRate)
{
    WdfPowerStage::Params params;
    params.sagAttackMs = 0.0; // no instant attack: the time constant is at least one sample
    params.sagReleaseMs = 4.0;
    WdfPowerStage stage;
    stage.setParams (params, 0.0);
    stage.prepare (50000.0);

    // An attack of 0 ms counts as one sample, hence exp (-1); 4 ms at 50000 Hz is 200 samples,
    // hence exp (-1 / 200).
    EXPECT_DOUBLE_EQ (stage.getAttackCoefficient(), std::exp (-1.0));
    EXPECT_DOUBLE_EQ (stage.getReleaseCoefficient(), std::exp (-1.0 / 200.0));
}

TEST (WdfPowerStage, LargeSagStopsTheSupplyAt055)
{
    WdfPowerStage::Params params;
    params.sagDepth = 2.0;
    params.headroom = 2.0;
    WdfPowerStage stage;
    stage.setParams (params, 0.0);
    stage.prepare (48000.0);

    // One second of a 200 Hz square wave. Even at the lowest supply the swing is 0.55 * 2 = 1.1,
    // so the envelope heads for about 1.15 * 1.1 = 1.265, well past the 0.225 at which 1 - 2 *
    // envelope meets the floor. 20 log10 (0.55) is -5.193 dB.
    for (int n = 0; n < 48000; ++n)
        stage.process ((n / 120) % 2 == 0 ? 20.0 : -20.0);

    EXPECT_EQ (stage.getSupplyFactor(), 0.55);
    EXPECT_NEAR (stage.getSagDb(), -5.19, 0.005);
}

TEST (WdfPowerStage, GridDriveIsHeldAt16BeforeTheExpansion)
{
    WdfPowerStage::Params params;
    params.feedbackAmount = 0.0;
    params.expansion = 0.5;
    WdfPowerStage stage;
    stage.setParams (params, 0.0);
    stage.prepare (48000.0);

    for (double x : { 1.0e3, -1.0e3, 1.0e9 })
    {
        stage.process (x);
        const double q = std::copysign (16.0, x);
        // The limit applies before the expansion term, so the reported drive can exceed it: 16 +
        // 0.5 * 0.15 * 16 * 16 / 17 = 17.13.
        EXPECT_DOUBLE_EQ (stage.getGridDriveVolts(), q + 0.5 * 0.15 * q * 16.0 / 17.0);
    }
}

TEST (WdfPowerStage, WithoutFeedbackTheGridDriveIgnoresThePreviousOutput)
{
    WdfPowerStage::Params params;
    params.feedbackAmount = 0.0;
    params.expansion = 0.0;
    WdfPowerStage stage;
    stage.setParams (params, 1.0);
    stage.prepare (48000.0);

    for (int n = 0; n < 48000; ++n)
    {
        const double x = 3.0 * guitarLike (n, 48000.0);
        // After process the getter still reports the supply factor this sample was driven with,
        // not one updated from its own output; the expected value relies on that.
        stage.process (x);
        // The expected drive uses only this sample's input and supply factor.
        ASSERT_DOUBLE_EQ (stage.getGridDriveVolts(), std::clamp (params.drive * x / std::max (stage.getSupplyFactor(), 0.45), -16.0, 16.0));
    }
}

TEST (WdfPowerStage, FeedbackPathMattersOnlyWithAFeedbackAmount)
{
    struct Case { double feedback; bool pathMatters; };
    for (const auto [feedback, pathMatters] : { Case { 0.0, false }, Case { 0.45, true } })
    {
        WdfPowerStage::Params params;
        params.feedbackAmount = feedback;
        auto otherFeedbackCorner = params;
        otherFeedbackCorner.feedbackHighPassHz = 300.0;

        WdfPowerStage a;
        WdfPowerStage b;
        a.setParams (params, 0.0);
        // Stage b differs in two settings, the feedback corner and the presence, and both act only
        // through the feedback amount. At 0 the outputs must therefore match bit for bit.
        b.setParams (otherFeedbackCorner, 1.0);
        a.prepare (48000.0);
        b.prepare (48000.0);

        double difference = 0.0;
        for (int n = 0; n < 9600; ++n)
            difference = std::max (difference, std::abs (a.process (guitarLike (n, 48000.0)) - b.process (guitarLike (n, 48000.0))));

        if (! pathMatters)
            EXPECT_EQ (difference, 0.0);
        else
            EXPECT_GT (difference, 1.0e-4);
    }
}

struct BlockCase
{
    const char* name;
    double feedback;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in its reports
// instead of the raw bytes.
void PrintTo (const BlockCase& c, std::ostream* os)
{
    *os << c.name;
}

class WdfPowerStageBlock : public testing::TestWithParam<BlockCase>
{
};

// Without feedback the block overlaps one sample's band-limiting with the next one's saturation;
// with feedback it must not. Either way it gives what sample after sample gives, state included,
// and so does a caller's run through the stage's halves.
TEST_P (WdfPowerStageBlock, InPlaceGivesWhatSampleAfterSampleGives)
{
    WdfPowerStage::Params params;
    params.feedbackAmount = GetParam().feedback;
    WdfPowerStage one;
    WdfPowerStage block;
    WdfPowerStage halves;
    for (auto* s : { &one, &block, &halves })
    {
        s->setParams (params, 0.3);
        s->prepare (96000.0);
    }

    // Blocks of uneven lengths, loud enough to clip and sag, with a NaN that both count as silence.
    const int lengths[] = { 1, 2, 37, 500, 64 };
    int n = 0;
    // The lengths add up to 604, so the NaN at n = 300 falls inside the fourth block, which starts
    // at n = 40. n runs on across blocks because the stages keep their state between them.
    for (int b = 0; b < 5; ++b)
    {
        double buffer[500];
        double expected[500];
        double fromHalves[500];
        for (int i = 0; i < lengths[b]; ++i, ++n)
        {
            buffer[i] = n == 300 ? std::numeric_limits<double>::quiet_NaN() : 12.0 * guitarLike (n, 96000.0);
            expected[i] = one.process (buffer[i]);
        }

        // This loop has to read buffer before the in-place call below overwrites it. With
        // feedback, the next driveGrid depends on this sample's band-limited output, so bandLimit
        // cannot be put off to a second loop. The getters are read only after endRun.
        auto run = halves.beginRun();
        for (int i = 0; i < lengths[b]; ++i)
            fromHalves[i] = halves.bandLimit (halves.saturateGrid (halves.driveGrid (buffer[i], run), run), run);
        halves.endRun (run);

        block.process (buffer, buffer, static_cast<size_t> (lengths[b]));
        for (int i = 0; i < lengths[b]; ++i)
        {
            ASSERT_EQ (buffer[i], expected[i]) << "block " << b << " sample " << i;
            ASSERT_EQ (fromHalves[i], expected[i]) << "block " << b << " sample " << i;
        }
        for (const auto* s : { &block, &halves })
        {
            ASSERT_EQ (s->getSupplyFactor(), one.getSupplyFactor()) << "block " << b;
            ASSERT_EQ (s->getGridDriveVolts(), one.getGridDriveVolts()) << "block " << b;
        }
    }
    // Shows that the signal did make the supply sag; with a factor stuck at 1 the comparison of
    // states would prove little.
    EXPECT_LT (one.getSupplyFactor(), 0.95);
}

INSTANTIATE_TEST_SUITE_P (Feedback,
                          WdfPowerStageBlock,
                          testing::Values (BlockCase { "WithoutFeedback", 0.0 }, BlockCase { "WithFeedback", 0.45 }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

/** The stage from its equations in long double: the grid network seen from the diode pair as its
    Thevenin source, the pair's closed form with an exact Wright omega, the coupling capacitor as a
    trapezoidal companion, saturation, envelope and filters from their formulas. */
class ExactPowerStage
{
public:
    ExactPowerStage (const WdfPowerStage::Params& params, double presenceAmount, double rate)
        : p (params),
          presence (presenceAmount),
          coupling (47.0e-9, rate),
          lowPass (exact_circuit_parts::FirstOrder::lowPass (p.lowPassHz, 10000.0, rate)),
          highPass (exact_circuit_parts::FirstOrder::highPass (p.highPassHz, 100000.0, rate)),
          feedbackHighPass (exact_circuit_parts::FirstOrder::highPass (p.feedbackHighPassHz, 100000.0, rate)),
          dcHighPass (exact_circuit_parts::FirstOrder::highPass (12.0, 100000.0, rate)),
          attack (std::exp (-1.0L / std::max (p.sagAttackMs * 0.001 * rate, 1.0))),
          release (std::exp (-1.0L / std::max (p.sagReleaseMs * 0.001 * rate, 1.0)))
    {
    }

    // Works in circuit order: supply from the envelope left by earlier samples, feedback from the
    // previous output, drive, clipping at the diode pair, saturation, filters. Both loops close
    // through the last sample's values, so nothing has to be solved jointly, and the envelope and
    // previousOutput must be updated only after their old values are used.
    long double process (double x)
    {
        const long double supply = std::clamp (1.0L - p.sagDepth * envelope, 0.55L, 1.0L);
        const long double fb = feedbackHighPass.process (previousOutput);
        // Feedback also raises the forward gain: an amount of 0.45 gives 1 + 0.65 * 0.45 = 1.2925.
        // Presence takes a high-passed share out of the returned signal, so treble is fed back
        // less.
        const long double drive = (1.0L + 0.65L * p.feedbackAmount) * p.drive * x
                                  - 0.55L * p.feedbackAmount * (previousOutput - 0.55L * 0.65L * presence * fb);
        const long double q = std::clamp (drive / std::max (supply, 0.45L), -16.0L, 16.0L);
        const long double d = q + p.expansion * 0.15L * q * std::abs (q) / (std::abs (q) + 1.0L);

        // The drive reaches the node through 12 kohm in series with the capacitor's companion
        // resistance. At 96 kHz that is 1 / (2 * 47e-9 * 96000) = 111 ohm, so r is about 10.8
        // kohm, and d = 16 with an empty memory gives a = 14.27.
        const long double branch = 12000.0L + coupling.resistance;
        constexpr long double grid = 100000.0L, is = 2.5e-8L, vt = 0.27L;
        const long double r = branch * grid / (branch + grid);
        const long double a = (d + coupling.memory) * grid / (branch + grid);
        // The sign keeps the formula odd for both polarities. At a = 0 the two omega terms are
        // equal and cancel, so silence stays 0. For a = 14.27 the first is about 42.2 and the
        // second almost 0, which makes b about -8.5 and v about 2.9.
        const long double lambda = a >= 0.0L ? 1.0L : -1.0L;
        const long double logRIsOverVt = std::log (r * is / vt);
        const long double b = a - 2.0L * vt * lambda
                                      * (exact_circuit_parts::wrightOmega (logRIsOverVt + lambda * a / vt)
                                         - exact_circuit_parts::wrightOmega (logRIsOverVt - lambda * a / vt));
        const long double v = 0.5L * (a + b);
        // The memory is a voltage source in series with the companion resistance. Its next value
        // follows from this sample's current, (v - d - memory) / branch, so it needs the solved v
        // and the old memory.
        coupling.memory += 2.0L * coupling.resistance * (v - d - coupling.memory) / branch;

        const long double swing = supply * p.headroom;
        // The floor of 0.2 is only in the divisor: a headroom of 0 causes no division by zero and
        // still gives 0 through the outer factor.
        const long double saturated = std::tanh (2.2L * v / std::max (swing, 0.2L)) * swing;
        const long double y = lowPass.process (highPass.process (saturated));
        // The envelope follows the saturated signal ahead of the filters. The cap of 1.5 bounds
        // the envelope too, since each update is a weighted mean of z and the old value. With an
        // attack coefficient of exp (-1) it covers 63 % of a rise in one sample.
        const long double z = std::min (1.15L * std::abs (saturated), 1.5L);
        const long double c = z > envelope ? attack : release;
        envelope = (1.0L - c) * z + c * envelope;
        // Feedback is tapped before the DC high-pass and the output gain, and its limit of 3
        // leaves the returned sample alone.
        previousOutput = std::clamp (y, -3.0L, 3.0L);
        return p.outputGain * dcHighPass.process (y);
    }

private:
    // Declared first because the filters and coefficients below are initialised from p, and
    // members are built in declaration order.
    WdfPowerStage::Params p;
    long double presence;
    exact_circuit_parts::Capacitor coupling;
    exact_circuit_parts::FirstOrder lowPass, highPass, feedbackHighPass, dcHighPass;
    long double attack, release;
    long double envelope = 0.0L;
    long double previousOutput = 0.0L;
};

struct CircuitCase
{
    const char* name;
    WdfPowerStage::Params params;
    double presence;
    double rate;
    double loudness;
};

void PrintTo (const CircuitCase& c, std::ostream* os)
{
    *os << c.name;
}

class WdfPowerStageAgainstTheCircuit : public testing::TestWithParam<std::tuple<CircuitCase, amp_dsp::InstructionSet>>
{
};

// Clipping in the pair, saturating and sagging, in the stage's blocks.
TEST_P (WdfPowerStageAgainstTheCircuit, FollowsTheExactSolutionWithin1e11)
{
    const auto& [c, instructionSet] = GetParam();
    WdfPowerStage stage;
    stage.setParams (c.params, c.presence);
    stage.prepare (c.rate);
    ExactPowerStage exact (c.params, c.presence, c.rate);

    WorstError worst;
    double block[256];
    long double expected[256];
    // Half a second in whole blocks: at 48 kHz the 24000 samples round up to 94 blocks. The
    // reference reads each block before the stage overwrites it.
    for (int start = 0; start < static_cast<int> (c.rate / 2); start += 256)
    {
        for (int i = 0; i < 256; ++i)
        {
            block[i] = c.loudness * guitarLike (start + i, c.rate);
            expected[i] = exact.process (block[i]);
        }

        amp_dsp::runBuiltFor (instructionSet, [&] { stage.process (block, block, 256); });
        for (int i = 0; i < 256; ++i)
        {
            const double error = (double) std::abs (block[i] - expected[i]);
            worst.consider (error, start + i);
        }
    }
    EXPECT_LT (worst.value, 1.0e-11) << "worst at sample " << worst.at;
    EXPECT_LT (stage.getSupplyFactor(), 0.95);
}

INSTANTIATE_TEST_SUITE_P (Configurations,
                          WdfPowerStageAgainstTheCircuit,
                          testing::Combine (testing::Values (CircuitCase { "ProductAt192kHz", amp_dsp::VeskerAmpEngine::powerStageParams(), 0.0, 192000.0, 4.0 },
                                                             CircuitCase { "ProductDrivenHardAt96kHz", amp_dsp::VeskerAmpEngine::powerStageParams(), 0.0, 96000.0, 40.0 },
                                                             CircuitCase { "DefaultsWithFeedbackAt48kHz", WdfPowerStage::Params {}, 0.5, 48000.0, 6.0 }),
                                            test_support::instructionSetsOfThisCpu()),
                          test_support::ByNameAndInstructionSet {});

TEST (WdfPowerStage, NonFiniteInputGivesFiniteOutputAndResetClearsEverything)
{
    WdfPowerStage stage;
    WdfPowerStage fresh;
    stage.prepare (48000.0);
    fresh.prepare (48000.0);

    for (int n = 0; n < 4800; ++n)
    {
        const double x = n % 500 == 7 ? std::numeric_limits<double>::quiet_NaN() : 4.0 * guitarLike (n, 48000.0);
        ASSERT_TRUE (std::isfinite (stage.process (x)));
    }
    EXPECT_LT (stage.getSagDb(), 0.0f);

    // The meter has just shown sag, so there is state to clear. No prepare follows: reset has to
    // keep the 48 kHz coefficients for the match with fresh to hold.
    stage.reset();
    EXPECT_EQ (stage.getSagDb(), 0.0f);
    for (int n = 0; n < 4800; ++n)
        ASSERT_EQ (stage.process (guitarLike (n, 48000.0)), fresh.process (guitarLike (n, 48000.0)));
}
} // namespace
