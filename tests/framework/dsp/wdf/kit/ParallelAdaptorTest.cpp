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
    using Node = ParallelAdaptor<double, ResistiveVoltageSource<double>, Resistor<double>>;
    using Dummy = SeriesAdaptor<double, Node, Resistor<double>>;
    IdealVoltageSource<double, Dummy> ground (
        Dummy (Node (ResistiveVoltageSource<double> (1000.0), Resistor<double> (3000.0)), Resistor<double> (1.0e15)));
    auto& node = ground.port().first();
    auto& source = node.first();
    auto& load = node.second();

    EXPECT_NEAR (node.portResistance(), 750.0, 1.0e-12);

    source.setVoltage (4.0);
    ground.evaluate();
    EXPECT_NEAR (load.voltage(), 3.0, 1.0e-9);
    EXPECT_NEAR (node.voltage(), load.voltage(), 1.0e-15);
    EXPECT_NEAR (source.voltage(), load.voltage(), 1.0e-15);
}

/** A circuit built from kit parts, to show what copying does to a tree. */
struct LeakyIntegrator
{
    using Load = ParallelAdaptor<double, Capacitor<double>, Resistor<double>>;
    using Loop = SeriesAdaptor<double, ResistiveVoltageSource<double>, Load>;

    IdealVoltageSource<double, Loop> shorted {
        Loop { ResistiveVoltageSource<double> { 10000.0 }, Load { Capacitor<double> { 1.0e-7 }, Resistor<double> { 47000.0 } } }
    };

    Loop& loop() { return shorted.port(); }
    ResistiveVoltageSource<double>& input() { return loop().first(); }
    Capacitor<double>& capacitor() { return loop().second().first(); }
    Resistor<double>& leak() { return loop().second().second(); }

    double process (double x)
    {
        input().setVoltage (x);
        shorted.evaluate();
        return capacitor().voltage();
    }
};

/** The copy goes on exactly as the original, and each keeps its own wiring: a component change in
    the copy reaches the copy's own adaptors, and changing or driving it leaves the original alone. */
void expectCopyOfCircuit (LeakyIntegrator& original, LeakyIntegrator& copy)
{
    for (int n = 0; n < 100; ++n)
        ASSERT_EQ (copy.process (0.3 * n), original.process (0.3 * n));

    copy.leak().setResistance (100.0);
    EXPECT_NE (copy.loop().portResistance(), original.loop().portResistance());
    EXPECT_NEAR (copy.loop().portResistance(), 10000.0 + 1.0 / (1.0 / copy.capacitor().portResistance() + 1.0 / 100.0), 1.0e-9);
    const double before = original.capacitor().getMemory();
    copy.process (5.0);
    EXPECT_EQ (original.capacitor().getMemory(), before);
}

TEST (WavePort, AssigningACircuitCopiesItsStateAndKeepsItsOwnWiring)
{
    LeakyIntegrator a;
    LeakyIntegrator b;
    b.leak().setResistance (1000.0);
    for (int n = 0; n < 100; ++n)
    {
        a.process (std::sin (0.1 * n));
        b.process (-3.0);
    }

    b = a;
    expectCopyOfCircuit (a, b);
}

TEST (WavePort, CopyConstructingACircuitCopiesItsStateAndWiresTheCopyToItself)
{
    LeakyIntegrator a;
    a.leak().setResistance (1000.0);
    for (int n = 0; n < 100; ++n)
        a.process (std::sin (0.1 * n));

    LeakyIntegrator copy (a);
    expectCopyOfCircuit (a, copy);
}
} // namespace
