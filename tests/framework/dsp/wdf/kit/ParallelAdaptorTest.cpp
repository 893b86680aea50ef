#include "framework/dsp/wdf/kit/Capacitor.h"
#include "framework/dsp/wdf/kit/IdealVoltageSource.h"
#include "framework/dsp/wdf/kit/ParallelAdaptor.h"
#include "framework/dsp/wdf/kit/ResistiveVoltageSource.h"
#include "framework/dsp/wdf/kit/Resistor.h"
#include "framework/dsp/wdf/kit/SeriesAdaptor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace amp_dsp::wdf::kit;

/** A loaded source: Vs with 1 kohm into 3 kohm, read at the shared node. */
TEST (ParallelAdaptor, JoinsASourceAndALoadAtOneVoltage)
{
    ResistiveVoltageSource<double> source (1000.0);
    Resistor<double> load (3000.0);
    ParallelAdaptor<double, ResistiveVoltageSource<double>, Resistor<double>> node (source, load);
    Resistor<double> open (1.0e15);
    SeriesAdaptor<double, decltype (node), Resistor<double>> dummy (node, open);
    IdealVoltageSource<double, decltype (dummy)> ground (dummy);

    EXPECT_NEAR (node.portResistance(), 750.0, 1.0e-12);

    source.setVoltage (4.0);
    ground.evaluate();
    EXPECT_NEAR (load.voltage(), 3.0, 1.0e-9);
    EXPECT_NEAR (node.voltage(), load.voltage(), 1.0e-15);
    EXPECT_NEAR (source.voltage(), load.voltage(), 1.0e-15);
}

/** A circuit built from kit parts, to show what assignment does to a wired tree. */
struct LeakyIntegrator
{
    ResistiveVoltageSource<double> input { 10000.0 };
    Capacitor<double> capacitor { 1.0e-7 };
    Resistor<double> leak { 47000.0 };
    ParallelAdaptor<double, Capacitor<double>, Resistor<double>> load { capacitor, leak };
    SeriesAdaptor<double, ResistiveVoltageSource<double>, decltype (load)> loop { input, load };
    IdealVoltageSource<double, decltype (loop)> shorted { loop };

    double process (double x)
    {
        input.setVoltage (x);
        shorted.evaluate();
        return capacitor.voltage();
    }
};

TEST (WavePort, AssigningACircuitCopiesItsStateAndKeepsItsOwnWiring)
{
    LeakyIntegrator a;
    LeakyIntegrator b;
    b.leak.setResistance (1000.0);
    for (int n = 0; n < 100; ++n)
    {
        a.process (std::sin (0.1 * n));
        b.process (-3.0);
    }

    b = a;
    for (int n = 0; n < 100; ++n)
        ASSERT_EQ (b.process (0.3 * n), a.process (0.3 * n));

    // Each keeps its own wiring: changing or driving one leaves the other alone.
    b.leak.setResistance (100.0);
    EXPECT_NE (b.loop.portResistance(), a.loop.portResistance());
    const double before = a.capacitor.getMemory();
    b.process (5.0);
    EXPECT_EQ (a.capacitor.getMemory(), before);
}
} // namespace
