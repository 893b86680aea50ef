/*
 * Puts series connections under an ideal voltage source, first as a plain divider and then with a
 * parallel pair nested as the second child. The tests reach the parts through references into the
 * finished tree, so a change made to a part acts on the circuit being solved. Part voltages and
 * currents are read only after setVoltage and then evaluate.
 */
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
    using Series = SeriesAdaptor<double, Resistor<double>, Resistor<double>>;
    IdealVoltageSource<double, Series> source (Series (Resistor<double> (3000.0), Resistor<double> (1000.0)));
    auto& series = source.port();
    auto& upper = series.first();
    auto& lower = series.second();

    EXPECT_EQ (series.portResistance(), 4000.0);

    source.setVoltage (2.0);
    source.evaluate();
    // 2 V across 4 kohm drives 0.5 mA, which leaves 0.5 V on 1 kohm and 1.5 V on 3 kohm, both with
    // the source's sign.
    EXPECT_NEAR (lower.voltage(), 0.5, 1.0e-15);
    EXPECT_NEAR (upper.voltage(), 1.5, 1.0e-15);
    EXPECT_NEAR (series.voltage(), 2.0, 1.0e-15);
    EXPECT_NEAR (upper.current(), 0.5e-3, 1.0e-18);
    EXPECT_NEAR (lower.current(), 0.5e-3, 1.0e-18);
}

TEST (SeriesAdaptor, ResistanceChangesTwoLevelsDownReachTheRoot)
{
    using Parallel = ParallelAdaptor<double, Resistor<double>, Resistor<double>>;
    using Series = SeriesAdaptor<double, Resistor<double>, Parallel>;
    IdealVoltageSource<double, Series> source (
        Series (Resistor<double> (1000.0), Parallel (Resistor<double> (2000.0), Resistor<double> (2000.0))));
    auto& series = source.port();
    auto& parallel = series.second();
    auto& r1 = series.first();
    auto& r2 = parallel.first();
    auto& r3 = parallel.second();

    r3.setResistance (6000.0); // r2 || r3 = 1500
    EXPECT_NEAR (parallel.portResistance(), 1500.0, 1.0e-12);
    EXPECT_NEAR (series.portResistance(), 2500.0, 1.0e-12);

    source.setVoltage (5.0);
    source.evaluate();
    // 5 V across 2500 ohm is 2 mA: 2 V on r1 and 3 V on the pair, where it splits into 1.5 mA
    // through r2 and 0.5 mA through r3.
    EXPECT_NEAR (r3.voltage(), 3.0, 1.0e-14);
    EXPECT_NEAR (r2.voltage(), 3.0, 1.0e-14);
    EXPECT_NEAR (r1.voltage(), 2.0, 1.0e-14);
    EXPECT_NEAR (r2.current() + r3.current(), r1.current(), 1.0e-18);
}
} // namespace
