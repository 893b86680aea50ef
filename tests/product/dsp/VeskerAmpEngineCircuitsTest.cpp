/*
 * Checks the engine's valve and power stages one at a time, with the parameters the engine itself
 * supplies. Static limits of the valve curves, the pentode's input clamp, the supply sag, its time
 * constants and the grid drive limit are compared with figures worked out from the circuit values.
 * Each stage is given its parameters first and then prepared at a rate before samples go through;
 * the static curve alone is read without preparing.
 */
#include "product/dsp/VeskerAmpEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace
{
using amp_dsp::VeskerAmpEngine;
using amp_dsp::wdf::WdfPowerStage;
using amp_dsp::wdf::WdfValveStage;

// The stages invert: positive drive tends to the negative limit, and negative drive to the
// positive one.
struct StageCase
{
    const char* name;
    WdfValveStage::Params params;
    double limitForPositiveDrive;
    double limitForNegativeDrive;
};

// Found by GoogleTest through the argument's type; failure messages then show the name instead of
// raw bytes.
void PrintTo (const StageCase& s, std::ostream* os)
{
    *os << s.name;
}

class VeskerValveStages : public testing::TestWithParam<StageCase>
{
};

// The limits are -A+ and +A-, each shifted by the curve's offset A+ tanh (slope biasOffset / A+).
TEST_P (VeskerValveStages, StaticCurveTendsToTheShiftedLimits)
{
    WdfValveStage stage;
    stage.setParams (GetParam().params);
    EXPECT_NEAR (stage.transferCurve (1.0e3, 1.0), GetParam().limitForPositiveDrive, 5.0e-5);
    EXPECT_NEAR (stage.transferCurve (-1.0e9, 1.0), GetParam().limitForNegativeDrive, 5.0e-5);
}

INSTANTIATE_TEST_SUITE_P (Configurations,
                          VeskerValveStages,
                          testing::Values (StageCase { "Pentode", VeskerAmpEngine::pentodeStageParams(), -0.8217, 1.5483 },
                                           StageCase { "FirstTriode", VeskerAmpEngine::firstTriodeParams(), -1.0641, 1.6159 },
                                           StageCase { "SecondTriode", VeskerAmpEngine::secondTriodeParams(), -1.0038, 1.5662 }),
                          [] (const auto& testInfo) { return testInfo.param.name; });

TEST (VeskerValveStages, PentodeSourceIsClampedAt24VoltsForAnInputOfTen)
{
    WdfValveStage atTen;
    WdfValveStage far;
    // Both stages get the same treatment and start from the same state, so any difference in
    // output could come only from the input.
    for (auto* s : { &atTen, &far })
    {
        s->setParams (VeskerAmpEngine::pentodeStageParams());
        s->prepare (96000.0);
    }

    for (int n = 0; n < 4000; ++n)
    {
        // The sign flips every 300 samples, so both polarities are clamped and the stage's memory
        // is driven both ways. Inputs of 10 and 1000 must agree to the last bit.
        const double sign = (n / 300) % 2 == 0 ? 1.0 : -1.0;
        ASSERT_EQ (atTen.process (10.0 * sign, 1.0), far.process (1000.0 * sign, 1.0));
    }
}

TEST (VeskerPowerStage, SaturatedInputSettlesTheSupplyNear0740AndTheMeterNearMinus262Db)
{
    WdfPowerStage stage;
    stage.setParams (VeskerAmpEngine::powerStageParams(), 0.0);
    stage.prepare (192000.0);

    // A square wave far into clipping: |X| stays just under 0.9 P, so the envelope settles at
    // about 1.15 x 0.9 P and P at 1 / (1 + 0.34 x 1.035).
    for (int n = 0; n < 3 * 192000; ++n)
        stage.process ((n / 960) % 2 == 0 ? 5.0 : -5.0);

    // 1 / 1.3519 is about 0.7397, and 20 log10 of that is about -2.62 dB.
    EXPECT_NEAR (stage.getSupplyFactor(), 1.0 / (1.0 + 0.34 * 1.035), 2.0e-4);
    EXPECT_NEAR (stage.getSagDb(), -2.62, 0.005);
}

TEST (VeskerPowerStage, SagCoefficientsAt96kHz)
{
    WdfPowerStage stage;
    stage.setParams (VeskerAmpEngine::powerStageParams(), 0.0);
    stage.prepare (96000.0);
    // 720 samples at 96 kHz are an attack time of 7.5 ms; the 8160 of the release are 85 ms.
    EXPECT_DOUBLE_EQ (stage.getAttackCoefficient(), std::exp (-1.0 / 720.0));
    EXPECT_DOUBLE_EQ (stage.getReleaseCoefficient(), std::exp (-1.0 / 8160.0));
}

TEST (VeskerPowerStage, VeryLargeInputsHoldTheGridDriveAt16AndTheSourcePeakAt16316)
{
    WdfPowerStage stage;
    stage.setParams (VeskerAmpEngine::powerStageParams(), 0.0);
    stage.prepare (48000.0);

    for (double x : { 100.0, -100.0, 1.0e12, -1.0e12 })
    {
        stage.process (x);
        // 256 is 16 squared, so the bound is 16 + 5.376 / 17 = 16.3162; copysign gives it the sign
        // of the input.
        EXPECT_NEAR (stage.getGridDriveVolts(), std::copysign (16.0 + 0.021 * 256.0 / 17.0, x), 1.0e-12);
        EXPECT_NEAR (std::abs (stage.getGridDriveVolts()), 16.316, 5.0e-4);
    }
}
} // namespace
