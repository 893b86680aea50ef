#include "framework/dsp/wdf/WdfValveStage.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>

namespace
{
using amp_dsp::wdf::WdfValveStage;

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
    const double offset = p.positiveLimit * std::tanh (p.slope * p.biasOffset / p.positiveLimit);

    EXPECT_NEAR (stage.transferCurve (p.biasOffset, 1.0), 0.0, 1.0e-16);
    EXPECT_LT (stage.transferCurve (p.biasOffset + 0.1, 1.0), 0.0);
    EXPECT_GT (stage.transferCurve (p.biasOffset - 0.1, 1.0), 0.0);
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

INSTANTIATE_TEST_SUITE_P (Components,
                          WdfValveStageComponentClamps,
                          testing::Values (ClampCase { "SourceResistance", &WdfValveStage::Params::sourceResistance, 10.0, 1000.0 },
                                           ClampCase { "CouplingCapacitance", &WdfValveStage::Params::couplingCapacitance, 1.0e-13, 1.0e-10 },
                                           ClampCase { "GridResistance", &WdfValveStage::Params::gridResistance, 10000.0, 47000.0 },
                                           ClampCase { "GridCapacitance", &WdfValveStage::Params::gridCapacitance, 0.0, 1.0e-11 }),
                          [] (const auto& testInfo) { return testInfo.param.name; });

TEST (WdfValveStage, ResetClearsEveryMemory)
{
    WdfValveStage used;
    WdfValveStage fresh;
    used.prepare (48000.0);
    fresh.prepare (48000.0);
    for (int n = 0; n < 3000; ++n)
        used.process (guitarLike (n, 48000.0), 1.0);

    used.reset();
    for (int n = 0; n < 3000; ++n)
        ASSERT_EQ (used.process (guitarLike (n, 48000.0), 1.0), fresh.process (guitarLike (n, 48000.0), 1.0));
}
} // namespace
