/*
 * Checks a capacitor that acts as a one-sample delay, with a port resistance set by its
 * capacitance and the sample rate.
 */
#include "framework/dsp/wdf/kit/Capacitor.h"

#include <gtest/gtest.h>

namespace
{
using amp_dsp::wdf::kit::Capacitor;

TEST (Capacitor, PortResistanceIsOneOverTwoCFsAndFollowsTheRate)
{
    Capacitor<double> c (22.0e-9);
    // No prepare has run yet, so this pins the rate assumed until then, 48 kHz: about 473.5 ohm.
    EXPECT_DOUBLE_EQ (c.portResistance(), 1.0 / (2.0 * 22.0e-9 * 48000.0));

    c.prepare (192000.0);
    EXPECT_DOUBLE_EQ (c.portResistance(), 1.0 / (2.0 * 22.0e-9 * 192000.0));

    c.setCapacitance (1.0e-6);
    EXPECT_DOUBLE_EQ (c.portResistance(), 1.0 / (2.0 * 1.0e-6 * 192000.0));
}

TEST (Capacitor, ReflectsTheWaveItReceivedOneSampleEarlier)
{
    Capacitor<double> c (1.0e-9);
    EXPECT_EQ (c.reflected(), 0.0);

    for (double x : { 0.5, -2.0, 3.25 })
    {
        c.incident (x);
        EXPECT_EQ (c.reflected(), x);
    }

    c.reset();
    EXPECT_EQ (c.reflected(), 0.0);
}
} // namespace
