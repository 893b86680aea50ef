/*
 * Feeds a level meter hand-made linear peaks and elapsed seconds, so that its rise, fall, hold and
 * clip light are checked without audio or a clock. State builds up from one update to the next, so
 * each test starts with its own meter. The getters then report the result in decibels.
 */
#include "framework/standalone/stagebar/MeterBallistics.h"

#include <gtest/gtest.h>

namespace
{

using amp_ui::MeterBallistics;

TEST (MeterBallistics, JumpsToAPeakAndFallsAt24DecibelsASecond)
{
    MeterBallistics meter;
    meter.update (0.5f, 0.03);
    EXPECT_NEAR (meter.getLevelDb(), -6.02f, 0.01f);

    // A silent 0.25 s lowers the level by 24 * 0.25 = 6 dB, from -6.02 to -12.02.
    meter.update (0.0f, 0.25);
    EXPECT_NEAR (meter.getLevelDb(), -12.02f, 0.01f);

    meter.update (1.0f, 0.03);
    EXPECT_NEAR (meter.getLevelDb(), 0.0f, 0.01f);
}

TEST (MeterBallistics, HoldsThePeakMarkFor1Point5SecondsThenLetsItFall)
{
    MeterBallistics meter;
    meter.update (0.5f, 0.03);
    // 49 steps of 0.03 s make 1.47 s, just inside the hold; the 0.05 s step below brings the total
    // to 1.52 s.
    for (int i = 0; i < 49; ++i)
        meter.update (0.0f, 0.03);
    EXPECT_NEAR (meter.getPeakHoldDb(), -6.02f, 0.01f) << "held after 1.47 s";

    meter.update (0.0f, 0.05);
    EXPECT_LT (meter.getPeakHoldDb(), -6.03f) << "falling after 1.52 s";
    EXPECT_GE (meter.getPeakHoldDb(), meter.getLevelDb());
}

TEST (MeterBallistics, ClipLightStaysOnUntilCleared)
{
    MeterBallistics meter;
    meter.update (0.999f, 0.03);
    EXPECT_FALSE (meter.isClipped());

    meter.update (1.0f, 0.03);
    for (int i = 0; i < 100; ++i)
        meter.update (0.0f, 0.03);
    EXPECT_TRUE (meter.isClipped());

    meter.clearClip();
    EXPECT_FALSE (meter.isClipped());
}

TEST (MeterBallistics, ShowsFromMinus60ToPlus6Decibels)
{
    MeterBallistics meter;
    meter.update (0.0f, 0.03);
    EXPECT_FLOAT_EQ (meter.getLevelDb(), -60.0f);
    // A peak of 4.0 is about +12 dB, so reading 6 shows the upper clamp.
    meter.update (4.0f, 0.03);
    EXPECT_FLOAT_EQ (meter.getLevelDb(), 6.0f);

    EXPECT_FLOAT_EQ (MeterBallistics::proportionOf (-60.0f), 0.0f);
    // The scale is 66 dB long, so -27 lies at (-27 + 60) / 66 = 0.5.
    EXPECT_FLOAT_EQ (MeterBallistics::proportionOf (-27.0f), 0.5f);
    EXPECT_FLOAT_EQ (MeterBallistics::proportionOf (12.0f), 1.0f);
}

} // namespace
