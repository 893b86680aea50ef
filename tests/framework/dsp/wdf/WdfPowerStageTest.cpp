#include "framework/dsp/wdf/WdfPowerStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace
{
using amp_dsp::wdf::WdfPowerStage;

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

void PrintTo (const BlockCase& c, std::ostream* os)
{
    *os << c.name;
}

class WdfPowerStageBlock : public testing::TestWithParam<BlockCase>
{
};

// Without feedback the block overlaps one sample's band-limiting with the next one's saturation;
// with feedback it must not. Either way it gives what sample after sample gives, state included.
TEST_P (WdfPowerStageBlock, InPlaceGivesWhatSampleAfterSampleGives)
{
    WdfPowerStage::Params params;
    params.feedbackAmount = GetParam().feedback;
    WdfPowerStage one;
    WdfPowerStage block;
    for (auto* s : { &one, &block })
    {
        s->setParams (params, 0.3);
        s->prepare (96000.0);
    }

    // Blocks of uneven lengths, loud enough to clip and sag, with a NaN that both count as silence.
    const int lengths[] = { 1, 2, 37, 500, 64 };
    int n = 0;
    for (int b = 0; b < 5; ++b)
    {
        double buffer[500];
        double expected[500];
        for (int i = 0; i < lengths[b]; ++i, ++n)
        {
            buffer[i] = n == 300 ? std::numeric_limits<double>::quiet_NaN() : 12.0 * guitarLike (n, 96000.0);
            expected[i] = one.process (buffer[i]);
        }

        block.process (buffer, buffer, static_cast<size_t> (lengths[b]));
        for (int i = 0; i < lengths[b]; ++i)
            ASSERT_EQ (buffer[i], expected[i]) << "block " << b << " sample " << i;
        ASSERT_EQ (block.getSupplyFactor(), one.getSupplyFactor()) << "block " << b;
        ASSERT_EQ (block.getGridDriveVolts(), one.getGridDriveVolts()) << "block " << b;
    }
    EXPECT_LT (one.getSupplyFactor(), 0.95);
}

INSTANTIATE_TEST_SUITE_P (Feedback,
                          WdfPowerStageBlock,
                          testing::Values (BlockCase { "WithoutFeedback", 0.0 }, BlockCase { "WithFeedback", 0.45 }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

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

    stage.reset();
    EXPECT_EQ (stage.getSagDb(), 0.0f);
    for (int n = 0; n < 4800; ++n)
        ASSERT_EQ (stage.process (guitarLike (n, 48000.0)), fresh.process (guitarLike (n, 48000.0)));
}
} // namespace
