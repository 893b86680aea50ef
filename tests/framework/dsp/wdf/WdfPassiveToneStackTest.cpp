/*
 * Compares a wave digital tone stack with a nodal analysis of the analogue network, then tests how
 * it handles knob moves, non-finite input and reset. The response test sums the impulse response
 * into a spectrum and sets it against the analogue transfer at the frequency the bilinear
 * transform maps to. New knob positions reach the scattering matrix only when it is rebuilt, by
 * prepare, by process while an update is pending, or by updateScattering. A rebuild must carry the
 * stored charge over, as the last test checks.
 */
#include "framework/dsp/wdf/WdfPassiveToneStack.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
using amp_dsp::wdf::WdfPassiveToneStack;
using Complex = std::complex<double>;

constexpr double pi = 3.141592653589793;

WdfPassiveToneStack::Params productLikeParams()
{
    // Fields not assigned here, among them the slope and load resistances and the bass taper, keep
    // the defaults of Params.
    WdfPassiveToneStack::Params p;
    p.sourceResistance = 1800.0;
    p.trebleResistance = 1.0e6;
    p.bassResistance = 1.0e6;
    p.midResistance = 10000.0;
    p.trebleCapacitance = 5.0e-11;
    p.bassCapacitance = 2.2e-8;
    p.midCapacitance = 2.2e-8;
    p.outputGain = 2.4;
    return p;
}

struct Knobs
{
    double bass, mid, treble;
};

/** Vout / Vin of the analogue network at complex frequency s, by nodal analysis: the source
    drives node 0 through its series resistance, every part enters as its admittance. */
Complex analogueTransfer (const WdfPassiveToneStack::Params& p, const Knobs& k, Complex s)
{
    // The logarithmic taper runs from 0 to 1 like the linear one but stays low in the middle: a
    // knob at 0.5 gives about 0.16.
    const double bassPot = p.bassLogTaper ? (std::pow (10.0, 1.45 * k.bass) - 1.0) / (std::pow (10.0, 1.45) - 1.0) : k.bass;
    const double mid = p.midFixed ? p.midResistance : p.midResistance * k.mid + 100.0;

    // One row for each node, with the admittances in columns 0 to 5 and the injected current in
    // column 6. It must start at zero because connect only adds.
    Complex y[6][7] {};
    // A part between two nodes adds to both diagonal entries and subtracts from the two that
    // couple them. Ground is no unknown, so a part to ground touches one diagonal entry only.
    const auto connect = [&y] (int from, int to, Complex admittance)
    {
        y[from][from] += admittance;
        if (to >= 0)
        {
            y[to][to] += admittance;
            y[from][to] -= admittance;
            y[to][from] -= admittance;
        }
    };
    constexpr int ground = -1;

    connect (0, ground, 1.0 / p.sourceResistance);
    // One volt behind the resistance equals a current of 1 / R into node 0, with the same
    // resistance to ground as connected above.
    y[0][6] = 1.0 / p.sourceResistance; // unit input voltage behind the source resistance
    connect (0, 1, s * p.trebleCapacitance);
    connect (0, 2, 1.0 / p.slopeResistance);
    // The treble pot is split at its wiper, node 5, which is the output. The extra 100 ohms in
    // each half keep the admittance finite at the ends of travel, where one half would otherwise
    // be zero ohms.
    connect (1, 5, 1.0 / ((1.0 - k.treble) * p.trebleResistance + 100.0));
    connect (5, 3, 1.0 / (k.treble * p.trebleResistance + 100.0));
    connect (2, 3, s * p.bassCapacitance);
    connect (2, 4, s * p.midCapacitance);
    connect (3, 4, 1.0 / (bassPot * p.bassResistance + 100.0));
    connect (4, ground, 1.0 / mid);
    connect (5, ground, 1.0 / p.loadResistance);

    // Gaussian elimination on the augmented matrix. The admittances span many orders of magnitude,
    // so the largest remaining entry of the column is taken as pivot to limit rounding error.
    for (int c = 0; c < 6; ++c)
    {
        int pivot = c;
        for (int r = c + 1; r < 6; ++r)
            if (std::abs (y[r][c]) > std::abs (y[pivot][c]))
                pivot = r;
        for (int j = 0; j < 7; ++j)
            std::swap (y[c][j], y[pivot][j]);
        for (int r = c + 1; r < 6; ++r)
        {
            const Complex f = y[r][c] / y[c][c];
            for (int j = c; j < 7; ++j)
                y[r][j] -= f * y[c][j];
        }
    }

    Complex v[6];
    // Back substitution from the last row upwards, as each voltage needs those of the
    // higher-numbered nodes.
    for (int r = 5; r >= 0; --r)
    {
        Complex sum = y[r][6];
        for (int j = r + 1; j < 6; ++j)
            sum -= y[r][j] * v[j];
        v[r] = sum / y[r][r];
    }
    return v[5];
}

struct ResponseCase
{
    const char* name;
    // Chooses productLikeParams or the default Params; midFixed then overrides that field in
    // either set.
    bool product;
    bool midFixed;
    Knobs knobs;
};

void PrintTo (const ResponseCase& s, std::ostream* os)
{
    *os << s.name;
}

class WdfPassiveToneStackResponse : public testing::TestWithParam<ResponseCase>
{
};

TEST_P (WdfPassiveToneStackResponse, EqualsTheBilinearTransformOfTheAnalogueNetworkAtTwoRates)
{
    const auto& c = GetParam();
    auto params = c.product ? productLikeParams() : WdfPassiveToneStack::Params {};
    params.midFixed = c.midFixed;

    for (double fs : { 48000.0, 192000.0 })
    {
        SCOPED_TRACE (fs);
        WdfPassiveToneStack stack;
        stack.setParams (params);
        stack.setPositions (c.knobs.bass, c.knobs.mid, c.knobs.treble);
        stack.prepare (fs);
        EXPECT_FALSE (stack.isUpdatePending());

        std::vector<double> impulseResponse (static_cast<size_t> (2.0 * fs));
        for (size_t n = 0; n < impulseResponse.size(); ++n)
            impulseResponse[n] = stack.process (n == 0 ? 1.0 : 0.0);
        // The sum below treats everything after two seconds as zero, so it is valid only if the
        // response has died away by then.
        ASSERT_LT (std::abs (impulseResponse.back()), 1.0e-14) << "impulse response not yet decayed";

        for (double f : { 20.0, 90.0, 400.0, 1000.0, 2500.0, 6000.0, 12000.0, 20000.0 })
        {
            const double w = 2.0 * pi * f / fs;
            Complex digital = 0.0;
            for (size_t n = 0; n < impulseResponse.size(); ++n)
                digital += impulseResponse[n] * std::polar (1.0, -w * static_cast<double> (n));

            // The bilinear transform maps the digital frequency w to 2 fs tan (w / 2). At 48 kHz,
            // 20 kHz lands near 57 kHz of the analogue network; at 192 kHz, near 20.7 kHz.
            const Complex warped (0.0, 2.0 * fs * std::tan (0.5 * w));
            const Complex expected = params.outputGain * analogueTransfer (params, c.knobs, warped);
            EXPECT_LT (std::abs (digital - expected), 1.0e-9 * std::abs (expected) + 1.0e-12) << f << " Hz";
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Knobs,
                          WdfPassiveToneStackResponse,
                          testing::Values (ResponseCase { "ProductAtDefaults", true, true, { 0.5, 0.5, 0.6 } },
                                           ResponseCase { "ProductAllDown", true, true, { 0.0, 0.5, 0.0 } },
                                           ResponseCase { "ProductAllUp", true, true, { 1.0, 0.5, 1.0 } },
                                           ResponseCase { "ProductBassUpTrebleDown", true, true, { 0.9, 0.5, 0.1 } },
                                           ResponseCase { "RecordDefaultsWithMidPot", false, false, { 0.3, 0.2, 0.7 } }),
                          [] (const auto& testInfo) { return testInfo.param.name; });

TEST (WdfPassiveToneStack, ConstantInputDecaysToZeroAsNoResistivePathReachesTheOutput)
{
    WdfPassiveToneStack stack;
    stack.setParams (productLikeParams());
    stack.setPositions (0.7, 0.5, 0.4);
    stack.prepare (96000.0);

    double y = 0.0;
    for (int n = 0; n < 96000 * 3; ++n)
        y = stack.process (1.0);
    EXPECT_LT (std::abs (y), 1.0e-9);
}

TEST (WdfPassiveToneStack, RebuildsTheMatrixOnlyAfterAMoveAbove1e5)
{
    WdfPassiveToneStack stack;
    stack.setParams (productLikeParams());
    stack.setPositions (0.5, 0.5, 0.6);
    stack.prepare (48000.0);
    const auto original = stack.getScatteringMatrix();

    // Both moves are 1e-6, below the threshold of 1e-5, so processing must leave the matrix
    // exactly as it was.
    stack.setPositions (0.5 + 1.0e-6, 0.5, 0.6 - 1.0e-6);
    EXPECT_FALSE (stack.isUpdatePending());
    stack.process (0.1);
    EXPECT_EQ (stack.getScatteringMatrix(), original);

    stack.setPositions (0.5 + 1.0e-4, 0.5, 0.6);
    EXPECT_TRUE (stack.isUpdatePending());
    stack.process (0.1);
    EXPECT_FALSE (stack.isUpdatePending());
    EXPECT_NE (stack.getScatteringMatrix(), original);

    // Repeating the positions of the last rebuild is no move, so nothing becomes pending.
    stack.setPositions (0.5 + 1.0e-4, 0.5, 0.6);
    EXPECT_FALSE (stack.isUpdatePending());
}

TEST (WdfPassiveToneStack, MidPositionMattersOnlyWithAMidPot)
{
    for (bool midFixed : { true, false })
    {
        auto params = productLikeParams();
        params.midFixed = midFixed;
        WdfPassiveToneStack a;
        WdfPassiveToneStack b;
        for (auto* s : { &a, &b })
            s->setParams (params);
        a.setPositions (0.5, 0.1, 0.5);
        b.setPositions (0.5, 0.9, 0.5);
        a.prepare (48000.0);
        b.prepare (48000.0);

        double difference = 0.0;
        for (int n = 0; n < 4800; ++n)
        {
            const double x = std::sin (0.05 * n);
            difference = std::max (difference, std::abs (a.process (x) - b.process (x)));
        }

        // A fixed mid resistor leaves the knob out of the network, so the outputs must be
        // identical. With the pot, analogueTransfer's rule gives 1100 ohms for one position and
        // 9100 for the other.
        if (midFixed)
            EXPECT_EQ (difference, 0.0);
        else
            EXPECT_GT (difference, 1.0e-3);
    }
}

TEST (WdfPassiveToneStack, NonFiniteInputCountsAsSilenceAndResetClearsTheState)
{
    WdfPassiveToneStack a;
    WdfPassiveToneStack b;
    for (auto* s : { &a, &b })
    {
        s->setParams (productLikeParams());
        s->prepare (48000.0);
    }

    for (int n = 0; n < 500; ++n)
    {
        const double x = std::sin (0.02 * n);
        // True for n = 3, 100, 197 and so on; these alternate between odd and even, so infinity
        // and NaN take turns.
        const bool corrupt = n % 97 == 3;
        const double y = a.process (corrupt ? (n % 2 == 0 ? NAN : INFINITY) : x);
        // The twin receives zero at the same samples. Equality on the following samples too shows
        // that the bad value left no trace in the state.
        ASSERT_EQ (y, b.process (corrupt ? 0.0 : x));
        ASSERT_TRUE (std::isfinite (y));
    }

    a.reset();
    EXPECT_EQ (a.process (0.0), 0.0);
}
} // namespace

TEST (WdfPassiveToneStack, AKnobsMoveAndBackCarriesTheChargeThroughBothRebuilds)
{
    WdfPassiveToneStack moved;
    WdfPassiveToneStack still;
    for (auto* s : { &moved, &still })
    {
        s->setParams (productLikeParams());
        s->setPositions (0.3, 0.5, 0.8);
        s->prepare (192000.0);
    }

    double largest = 0.0, difference = 0.0;
    for (int n = 0; n < 4000; ++n)
    {
        if (n == 1500)
        {
            // Far enough to reorder the network's modes, then back; the state passes through both.
            moved.setPositions (0.95, 0.5, 0.05);
            // Called directly so that both rebuilds happen between two samples. The state is
            // converted to the far position and back with no input in between, and must return to
            // what the untouched stack holds.
            moved.updateScattering();
            moved.setPositions (0.3, 0.5, 0.8);
            moved.updateScattering();
        }

        const double x = std::sin (0.003 * n) + 0.3 * std::sin (0.05 * n);
        const double y = still.process (x);
        largest = std::max (largest, std::abs (y));
        difference = std::max (difference, std::abs (moved.process (x) - y));
    }

    // The bound is relative to the largest output, leaving room for the rounding of two
    // conversions but not for charge lost at sample 1500.
    EXPECT_LT (difference, 1.0e-12 * largest);
}
