#include "framework/dsp/wdf/kit/IdealVoltageSource.h"
#include "framework/dsp/wdf/kit/ParallelAdaptor.h"
#include "framework/dsp/wdf/kit/Resistor.h"
#include "framework/dsp/wdf/kit/SeriesAdaptor.h"

#include <gtest/gtest.h>

namespace
{
using namespace amp_dsp::wdf::kit;

TEST (SeriesAdaptor, DividesTheSourceVoltageWithoutInvertingIt)
{
    Resistor<double> upper (3000.0);
    Resistor<double> lower (1000.0);
    SeriesAdaptor<double, Resistor<double>, Resistor<double>> series (upper, lower);
    IdealVoltageSource<double, decltype (series)> source (series);

    EXPECT_EQ (series.portResistance(), 4000.0);

    source.setVoltage (2.0);
    source.evaluate();
    EXPECT_NEAR (lower.voltage(), 0.5, 1.0e-15);
    EXPECT_NEAR (upper.voltage(), 1.5, 1.0e-15);
    EXPECT_NEAR (series.voltage(), 2.0, 1.0e-15);
    EXPECT_NEAR (upper.current(), 0.5e-3, 1.0e-18);
    EXPECT_NEAR (lower.current(), 0.5e-3, 1.0e-18);
}

TEST (SeriesAdaptor, ResistanceChangesTwoLevelsDownReachTheRoot)
{
    Resistor<double> r1 (1000.0);
    Resistor<double> r2 (2000.0);
    Resistor<double> r3 (2000.0);
    ParallelAdaptor<double, Resistor<double>, Resistor<double>> parallel (r2, r3);
    SeriesAdaptor<double, Resistor<double>, decltype (parallel)> series (r1, parallel);
    IdealVoltageSource<double, decltype (series)> source (series);

    r3.setResistance (6000.0); // r2 || r3 = 1500
    EXPECT_NEAR (parallel.portResistance(), 1500.0, 1.0e-12);
    EXPECT_NEAR (series.portResistance(), 2500.0, 1.0e-12);

    source.setVoltage (5.0);
    source.evaluate();
    EXPECT_NEAR (r3.voltage(), 3.0, 1.0e-14);
    EXPECT_NEAR (r2.voltage(), 3.0, 1.0e-14);
    EXPECT_NEAR (r1.voltage(), 2.0, 1.0e-14);
    EXPECT_NEAR (r2.current() + r3.current(), r1.current(), 1.0e-18);
}
} // namespace
