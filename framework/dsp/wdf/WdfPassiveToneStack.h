#pragma once

#include "framework/dsp/wdf/kit/Capacitor.h"
#include "framework/dsp/wdf/kit/NoOpImpedanceCalc.h"
#include "framework/dsp/wdf/kit/ResistiveVoltageSource.h"
#include "framework/dsp/wdf/kit/RtypeRootAdaptor.h"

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

    /** Rebuilds the scattering matrix and output coefficients from the components and positions. */
    void updateScattering() noexcept;

    /** The three capacitors' memories, for a caller that holds them in registers over a block. */
    struct Memories
    {
        double treble = 0.0;
        double bass = 0.0;
        double mid = 0.0;
    };

    Memories currentMemories() const noexcept { return { trebleCapacitor().getMemory(), bassCapacitor().getMemory(), midCapacitor().getMemory() }; }

    void keepMemories (const Memories& memories) noexcept
    {
        trebleCapacitor().incident (memories.treble);
        bassCapacitor().incident (memories.bass);
        midCapacitor().incident (memories.mid);
    }

    double process (double vin) noexcept
    {
        Memories memories = currentMemories();
        const double y = process (vin, memories);
        keepMemories (memories);
        return y;
    }

    /** One sample with the memories held by the caller. The ports reflect the source voltage and
        the three memories; the output is read from those, and each capacitor's next memory is its
        row of the scattering matrix applied to them, summed as the root sums it. The source's
        row is not formed: a resistive source ignores the wave it receives. */
    double process (double vin, Memories& memories) noexcept
    {
        if (needsUpdate)
            updateScattering();

        const std::array<double, 4> reflected { std::isfinite (vin) ? vin : 0.0, memories.treble, memories.bass, memories.mid };
        const Matrix& scattering = root.getScatteringMatrix();

        double v = 0.0;
        for (size_t k = 0; k < 4; ++k)
            v += outputCoefficients[k] * reflected[k];

        memories.treble = rowTimes (scattering[1], reflected);
        memories.bass = rowTimes (scattering[2], reflected);
        memories.mid = rowTimes (scattering[3], reflected);

        const double y = params.outputGain * v;
        return std::isfinite (y) ? y : 0.0;
    }

    bool isUpdatePending() const noexcept { return needsUpdate; }
    const Matrix& getScatteringMatrix() const noexcept { return root.getScatteringMatrix(); }

private:
    using Capacitor = kit::Capacitor<double>;
    using Input = kit::ResistiveVoltageSource<double>;
    using Root = kit::RtypeRootAdaptor<double, kit::NoOpImpedanceCalc, Input, Capacitor, Capacitor, Capacitor>;

    static double rowTimes (const std::array<double, 4>& row, const std::array<double, 4>& waves) noexcept
    {
        double sum = 0.0;
        for (size_t k = 0; k < 4; ++k)
            sum += row[k] * waves[k];
        return sum;
    }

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
    std::array<double, 4> outputCoefficients {};
};
} // namespace amp_dsp::wdf
