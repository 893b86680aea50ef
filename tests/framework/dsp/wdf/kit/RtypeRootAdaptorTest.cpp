/*
 * Drives a root that scatters waves between a source and a load joined at one node. The matrix
 * comes from junction, handed over either directly or by an impedance policy that runs when a
 * port's resistance changes. evaluate takes the waves coming in from the ports, multiplies them by
 * that matrix and sends the results back, after which the port voltages can be read.
 */
#include "framework/dsp/wdf/kit/NoOpImpedanceCalc.h"
#include "framework/dsp/wdf/kit/ResistiveVoltageSource.h"
#include "framework/dsp/wdf/kit/Resistor.h"
#include "framework/dsp/wdf/kit/RtypeRootAdaptor.h"

#include <gtest/gtest.h>

namespace
{
using namespace amp_dsp::wdf::kit;

using Source = ResistiveVoltageSource<double>;
using Load = Resistor<double>;

/** Two ports joined at one node: b_k = 2 (G1 a1 + G2 a2) / (G1 + G2) - a_k. */
std::array<std::array<double, 2>, 2> junction (double g1, double g2)
{
    // For 1 kohm and 3 kohm, s1 = 1.5 and s2 = 0.5, so the rows are { 0.5, 0.5 } and { 1.5, -0.5
    // }.
    const double s1 = 2.0 * g1 / (g1 + g2);
    const double s2 = 2.0 * g2 / (g1 + g2);
    return { { { s1 - 1.0, s2 }, { s1, s2 - 1.0 } } };
}

/** A policy that rebuilds the junction from the ports it was told about. */
struct RebuildJunction
{
    // Static because the adaptor names the policy only as a type. Both pointers must be set before
    // a resistance change, since the callback dereferences them.
    static inline const Source* source = nullptr;
    static inline const Load* load = nullptr;

    template <typename Adaptor>
    static void portResistanceChanged (Adaptor& adaptor) noexcept
    {
        adaptor.setScatteringMatrix (junction (source->portConductance(), load->portConductance()));
    }
};

TEST (RtypeRootAdaptor, SendsBackTheWavesItsScatteringMatrixGives)
{
    RtypeRootAdaptor<double, NoOpImpedanceCalc, Source, Load> root (Source (1000.0), Load (3000.0));
    auto& source = root.port<0>();
    auto& load = root.port<1>();
    root.setScatteringMatrix (junction (1.0 / 1000.0, 1.0 / 3000.0));

    source.setVoltage (4.0);
    root.evaluate();

    EXPECT_EQ (root.incomingWave (0), 4.0);
    EXPECT_EQ (root.incomingWave (1), 0.0);
    EXPECT_EQ (source.incidentWave(), root.outgoingWave (0));
    // Waves 4 and 0 come in, so the load gets 1.5 * 4 = 6 and its voltage is (0 + 6) / 2 = 3.
    EXPECT_NEAR (load.voltage(), 3.0, 1.0e-14);
    EXPECT_NEAR (source.voltage(), 3.0, 1.0e-14);
}

TEST (RtypeRootAdaptor, NoOpPolicyKeepsTheMatrixWhenAPortChanges)
{
    RtypeRootAdaptor<double, NoOpImpedanceCalc, Source, Load> root (Source (1000.0), Load (3000.0));
    auto& load = root.port<1>();
    const auto matrix = junction (1.0 / 1000.0, 1.0 / 3000.0);
    root.setScatteringMatrix (matrix);

    load.setResistance (1000.0);
    EXPECT_EQ (root.getScatteringMatrix(), matrix);
}

TEST (RtypeRootAdaptor, ImpedancePolicyRunsWhenAPortResistanceChanges)
{
    RtypeRootAdaptor<double, RebuildJunction, Source, Load> root (Source (1000.0), Load (3000.0));
    auto& source = root.port<0>();
    auto& load = root.port<1>();
    RebuildJunction::source = &source;
    RebuildJunction::load = &load;

    load.setResistance (1000.0);
    source.setVoltage (4.0);
    root.evaluate();
    // No matrix was set by hand: the policy built it for two equal 1 kohm ports, which halves the
    // 4 V.
    EXPECT_NEAR (load.voltage(), 2.0, 1.0e-14);
}
} // namespace
