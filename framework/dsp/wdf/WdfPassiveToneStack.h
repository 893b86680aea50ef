#pragma once

#include "framework/dsp/wdf/kit/Capacitor.h"
#include "framework/dsp/wdf/kit/NoOpImpedanceCalc.h"
#include "framework/dsp/wdf/kit/ResistiveVoltageSource.h"
#include "framework/dsp/wdf/kit/RtypeRootAdaptor.h"
#include "framework/dsp/wdf/kit/TwoLanes.h"

#include <array>
#include <cmath>

namespace amp_dsp::wdf
{
/** Passive bass/mid/treble network. The input source and the three capacitors are wave-digital
    ports; every resistor (slope, treble and bass potentiometers, mid, load) is folded into an
    R-type root whose scattering matrix comes from the circuit's nodal equations. The matrix is
    rebuilt only after a position or component change.

    Nodes: 0 input (source to ground, treble capacitor, slope resistor); 1 top of the treble pot;
    2 slope resistor, bass and mid capacitors; 3 bass capacitor, top of the bass pot, bottom of the
    treble pot; 4 bottom of the bass pot, mid resistor to ground, mid capacitor; 5 output (treble
    wiper, load to ground). Ports: 0 source (0 to ground), 1 treble capacitor (0 to 1), 2 bass
    capacitor (2 to 3), 3 mid capacitor (2 to 4). */
class WdfPassiveToneStack
{
public:
    struct Params
    {
        double sourceResistance = 38000.0; // ohms, at least 100
        double slopeResistance = 100000.0;
        double trebleResistance = 250000.0; // treble pot, end to end
        double bassResistance = 250000.0;   // bass pot (variable resistor)
        double midResistance = 6800.0;      // mid resistor, or mid pot
        double loadResistance = 1.0e6;
        double trebleCapacitance = 2.5e-10;
        double bassCapacitance = 1.0e-7;
        double midCapacitance = 4.7e-8;
        bool midFixed = true;     // mid position ignored
        bool bassLogTaper = true; // audio-taper bass pot
        double outputGain = 2.6;  // make-up gain on the output voltage
    };

    using Matrix = std::array<std::array<double, 4>, 4>;

    WdfPassiveToneStack() noexcept;

    void setParams (const Params& newParams) noexcept;
    const Params& getParams() const noexcept { return params; }

    /** Positions in [0, 1]. Stored, and the matrix marked for rebuilding, only when one of them
        moved by more than 1e-5. */
    void setPositions (double bass, double mid, double treble) noexcept;

    /** A rate of 1000 Hz or less counts as 48000. Rebuilds the matrix at once and clears the state. */
    void prepare (double newSampleRate) noexcept;
    void reset() noexcept;

    /** Rebuilds the scattering matrix and the network's modes from the components and positions;
        the held memories are carried into the new modes. */
    void updateScattering() noexcept { updateScattering (state); }

    /** The network's three memories, for a caller that holds them in registers over a block. They
        are the amplitudes of its three modes: its capacitors' memories, taken apart along the
        eigenvectors of their recurrence. */
    template <typename Value>
    struct MemoriesOf
    {
        Value modes[3] {};
    };
    using Memories = MemoriesOf<double>;

    /** The three one-pole recurrences in the modes: each mode's pole, what the input gives it and
        what it gives the output, and the input's direct share of the output. */
    template <typename Value>
    struct RecurrenceOf
    {
        Value poles[3] {}, inputs[3] {}, outputs[3] {};
        Value direct {};
    };
    using Recurrence = RecurrenceOf<double>;
    using LaneRecurrence = RecurrenceOf<kit::Lanes>;
    using LaneMemories = MemoriesOf<kit::Lanes>;

    /** Two networks' recurrences as the two lanes of one, and their memories; the matrices are
        rebuilt first where they wait for it. */
    static LaneRecurrence laneRecurrence (WdfPassiveToneStack& first, WdfPassiveToneStack& second, Memories& firstMemories,
                                          Memories& secondMemories) noexcept;
    static LaneMemories laneMemories (const Memories& first, const Memories& second) noexcept;
    static void splitLaneMemories (const LaneMemories& both, Memories& first, Memories& second) noexcept;

    Memories currentMemories() const noexcept { return state; }
    void keepMemories (const Memories& memories) noexcept { state = memories; }

    double process (double vin) noexcept { return process (vin, state); }

    /** One sample with the memories held by the caller. A passive RC network's recurrence has real
        poles and a full set of eigenvectors, so in its modes it is three one-pole recurrences fed
        by the input, and the output is their weighted sum plus the input's direct share (the
        make-up gain folded in): the same as the capacitors' waves scattered by the R-type root,
        at a third of the operations. */
    double process (double vin, Memories& memories) noexcept
    {
        if (needsUpdate)
            updateScattering (memories);

        return process (vin, recurrence, memories);
    }

    /** One sample of a recurrence, for one network or two in lanes. */
    template <typename Value>
    [[gnu::always_inline]] static Value process (Value vin, const RecurrenceOf<Value>& r, MemoriesOf<Value>& memories) noexcept
    {
        const Value x = kit::finiteOrZero (vin);
        const Value y = r.direct * x + r.outputs[0] * memories.modes[0] + r.outputs[1] * memories.modes[1] + r.outputs[2] * memories.modes[2];

        for (size_t j = 0; j < 3; ++j)
            memories.modes[j] = r.poles[j] * memories.modes[j] + r.inputs[j] * x;

        return kit::finiteOrZero (y);
    }

    bool isUpdatePending() const noexcept { return needsUpdate; }
    const Matrix& getScatteringMatrix() const noexcept { return root.getScatteringMatrix(); }

private:
    using Capacitor = kit::Capacitor<double>;
    using Input = kit::ResistiveVoltageSource<double>;
    using Root = kit::RtypeRootAdaptor<double, kit::NoOpImpedanceCalc, Input, Capacitor, Capacitor, Capacitor>;

    using Square = std::array<std::array<double, 3>, 3>;

    void updateScattering (Memories& memories) noexcept;
    /** From the scattering matrix: the modes of the capacitors' recurrence, and what the input
        gives each and each gives the output. */
    void updateModes (const Matrix& scattering, const std::array<double, 4>& nodeOutputs,
                      const std::array<double, 3>& capacitorConductances) noexcept;

    Input& input() noexcept { return root.port<0>(); }
    Capacitor& trebleCapacitor() noexcept { return root.port<1>(); }
    Capacitor& bassCapacitor() noexcept { return root.port<2>(); }
    Capacitor& midCapacitor() noexcept { return root.port<3>(); }
    const Capacitor& trebleCapacitor() const noexcept { return root.port<1>(); }
    const Capacitor& bassCapacitor() const noexcept { return root.port<2>(); }
    const Capacitor& midCapacitor() const noexcept { return root.port<3>(); }

    Params params;
    double sampleRate = 48000.0;
    double bassPosition = 0.5;
    double midPosition = 0.5;
    double treblePosition = 0.5;
    bool needsUpdate = true;
    Root root { Input { 38000.0 }, Capacitor { 2.5e-10 }, Capacitor { 1.0e-7 }, Capacitor { 4.7e-8 } };
    Memories state;
    Recurrence recurrence;
    // The capacitors' memories from the modes' (the eigenvectors scaled by the port conductances'
    // roots), and back.
    Square modesToWaves {}, wavesToModes {};
};
} // namespace amp_dsp::wdf
