#pragma once

#include "framework/dsp/wdf/ValveKnee.h"
#include "framework/dsp/wdf/WdfRcHighPass.h"
#include "framework/dsp/wdf/kit/Capacitor.h"
#include "framework/dsp/wdf/kit/Diode.h"
#include "framework/dsp/wdf/kit/ExactlyEqual.h"
#include "framework/dsp/wdf/kit/ParallelAdaptor.h"
#include "framework/dsp/wdf/kit/ResistiveVoltageSource.h"
#include "framework/dsp/wdf/kit/Resistor.h"
#include "framework/dsp/wdf/kit/SeriesAdaptor.h"
#include "framework/dsp/wdf/kit/Tanh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace amp_dsp::wdf
{
/** One preamp valve stage: a wave-digital grid circuit (source with its series resistance, coupling
    capacitor, grid resistor and capacitor, grid-conduction diode), an asymmetric static transfer
    curve fed with a high-frequency emphasis, and an output coupling high-pass. The stage inverts. */
class WdfValveStage
{
public:
    struct Params
    {
        double sourceResistance = 68000.0;   // ohms, at least 1000
        double couplingCapacitance = 2.2e-8; // farads, at least 1e-10
        double gridResistance = 1.0e6;       // ohms, at least 47000
        double gridCapacitance = 1.5e-10;    // farads, at least 1e-11
        double outputHighPassHz = 18.0;
        double inputScale = 4.5;    // stage input to source voltage
        double positiveLimit = 1.15; // output limit for positive drive
        double negativeLimit = 1.45; // output limit for negative drive
        double biasOffset = 0.14;   // added to the grid voltage
        double slope = 1.0;         // small-signal slope of the curve
        double emphasisHighPassHz = 140.0;
        double emphasisAmount = 0.25;
    };

    WdfValveStage() noexcept;

    void setParams (const Params& newParams) noexcept;
    const Params& getParams() const noexcept { return params; }

    /** A rate of 1000 Hz or less counts as 48000. Clears all four capacitor memories. */
    void prepare (double newSampleRate) noexcept;
    void reset() noexcept;

    double process (double x, double supplyScale) noexcept
    {
        Run run = beginRun (supplyScale);
        const double u = solveGrid (x, run);
        const double y = shapeGrid (u, run);
        endRun (run);
        return y;
    }

    /** The same as process() on every sample of [in, in + numSamples) in turn, into out (which
        may be in). Each step solves the grid circuit for one sample and runs the curve for the
        sample before: the curve feeds nothing back, so the results are the same, and its maths
        fills the time the processor would otherwise spend waiting on the grid solve's chain. */
    void process (const double* in, double* out, size_t numSamples, double supplyScale) noexcept
    {
        if (numSamples == 0)
            return;

        Run run = beginRun (supplyScale);
        double previous = solveGrid (in[0], run);
        for (size_t i = 1; i < numSamples; ++i)
        {
            const double u = solveGrid (in[i], run);
            out[i - 1] = shapeGrid (previous, run);
            previous = u;
        }
        out[numSamples - 1] = shapeGrid (previous, run);
        endRun (run);
    }

    /** The stage sample by sample inside a caller's loop, interleaved with other work: beginRun
        takes the memories out and finds the curve's constants, so that they stay in registers
        over the run rather than passing through memory on every sample's chain; solveGrid and
        then shapeGrid are process() for one sample; endRun puts the memories back. */
    template <typename Value>
    struct RunOf;
    using Run = RunOf<double>;
    Run beginRun (double supplyScale) const noexcept { return { currentMemories(), outputHighPass.getMemory(), shapeAt (supplyScale) }; }
    /** The grid circuit and the emphasis: the curve's input u for a stage input x. */
    [[gnu::always_inline]] double solveGrid (double x, Run& run) noexcept { return solveGrid (x, run.memories); }
    /** The curve and the output coupling for the curve's input u. */
    [[gnu::always_inline]] double shapeGrid (double u, Run& run) noexcept { return shapeGrid (u, run.shape, run.output); }
    void endRun (const Run& run) noexcept
    {
        keepMemories (run.memories);
        outputHighPass.setMemory (run.output);
    }

    /** The same for two stages at once, this one in the first lane and other in the second, both
        with the same parameters, rate and supply scale: each lane computes exactly what its
        stage's own run would. */
    using LaneRun = RunOf<kit::Lanes>;
    LaneRun beginLaneRun (const WdfValveStage& other, double supplyScale) const noexcept;
    [[gnu::always_inline]] kit::Lanes solveGrid (kit::Lanes x, LaneRun& run) const noexcept { return solveGrid (x, run.memories); }
    [[gnu::always_inline]] kit::Lanes shapeGrid (kit::Lanes u, LaneRun& run) const noexcept { return shapeGrid (u, run.shape, run.output); }
    void endLaneRun (WdfValveStage& other, const LaneRun& run) noexcept;

    /** The static curve after the grid: -A+ tanh (slope u / A+) for u >= 0, a harder rational knee
        towards +A- below, shifted so that u = biasOffset (a silent grid) gives 0. The limits are the
        supply scale (held to [0.55, 1.15]) times the positive and negative limits. */
    double transferCurve (double u, double supplyScale) const noexcept { return curve (u, shapeAt (supplyScale)); }

private:
    static constexpr double maxSourceVolts = 24.0;

    using Input = kit::ResistiveVoltageSource<double>;
    using Capacitor = kit::Capacitor<double>;
    using Resistor = kit::Resistor<double>;
    using InputBranch = kit::SeriesAdaptor<double, Input, Capacitor>;
    using GridNetwork = kit::ParallelAdaptor<double, Resistor, Capacitor>;
    using GridNode = kit::ParallelAdaptor<double, InputBranch, GridNetwork>;

    /** The curve's constants at one supply scale, the divisions done ahead of the samples. */
    struct CurveShape
    {
        kit::BothLanes positive = 1.0; // the two limits
        kit::BothLanes negative = 1.0;
        kit::BothLanes positiveGain = 1.0; // slope / positive
        kit::BothLanes negativeGain = 1.0; // 0.85 slope / negative
        kit::BothLanes offset = 0.0;
    };

    /** The grid circuit's linear part solved in closed form, from the tree's port resistances.
        Each capacitor acts as a source of its memory m behind its port resistance, so the tree
        sends the diode b = sourceShare (Vs + mc) + gridShare mg; once the diode has set the grid
        voltage v, the grid capacitor's memory becomes 2 v - mg and the coupling capacitor's
        mc + couplingReturn (v - Vs - mc). This is what the adaptors compute wave by wave, in
        fewer steps on the chain that runs from one sample to the next. */
    struct GridSolution
    {
        kit::BothLanes sourceShare = 0.0;    // source branch's conductance over the grid node's
        kit::BothLanes gridShare = 0.0;      // grid capacitor's conductance over the grid node's
        kit::BothLanes couplingReturn = 0.0; // 2 Rc / (Rs + Rc) of the source branch
        kit::BothLanes couplingKeep = 1.0;   // 1 - couplingReturn
    };

    /** The parameters the samples read, in both lanes. */
    struct SampleParams
    {
        kit::BothLanes inputScale;
        kit::BothLanes biasOffset;
        kit::BothLanes emphasisAmount;
    };

    /** The two capacitors' memories and the emphasis filter's. */
    template <typename Value>
    struct GridMemoriesOf
    {
        Value coupling {};
        Value grid {};
        Value emphasis {};
    };
    using GridMemories = GridMemoriesOf<double>;

public:
    template <typename Value>
    struct RunOf
    {
        GridMemoriesOf<Value> memories;
        Value output {}; // the output coupling's memory
        CurveShape shape;
    };

private:
    void updateGridSolution() noexcept;
    GridMemories currentMemories() const noexcept
    {
        return { couplingCapacitor().getMemory(), gridCapacitor().getMemory(), emphasis.getMemory() };
    }

    void keepMemories (const GridMemories& memories) noexcept
    {
        couplingCapacitor().incident (memories.coupling);
        gridCapacitor().incident (memories.grid);
        emphasis.setMemory (memories.emphasis);
    }

    /** The grid circuit and the emphasis: the curve's input u for a stage input x. */
    template <typename Value>
    [[gnu::always_inline]] Value solveGrid (Value x, GridMemoriesOf<Value>& memories) const noexcept
    {
        const Value vs = kit::clamp (kit::finiteOrZero (x) * sampleParams.inputScale, -maxSourceVolts, maxSourceVolts);

        const Value sourceSide = vs + memories.coupling;
        const Value b = grid.sourceShare * sourceSide + grid.gridShare * memories.grid;
        // The diode sits across the grid node, so its voltage is the grid voltage.
        const Value gridVoltage = diode.voltageFor (b);
        memories.grid = 2.0 * gridVoltage - memories.grid;
        memories.coupling = grid.couplingReturn * gridVoltage + (grid.couplingKeep * memories.coupling - grid.couplingReturn * vs);

        return sampleParams.biasOffset + gridVoltage + sampleParams.emphasisAmount * emphasis.process (gridVoltage, memories.emphasis);
    }

    /** The curve and the output coupling for the curve's input u. */
    template <typename Value>
    [[gnu::always_inline]] Value shapeGrid (Value u, const CurveShape& shape, Value& outputMemory) const noexcept
    {
        return kit::finiteOrZero (outputHighPass.process (curve (u, shape), outputMemory));
    }

    /** The curve's constants at a supply scale, held to [0.55, 1.15]. */
    CurveShape shapeAt (double supplyScale) const noexcept
    {
        const double s = std::clamp (supplyScale, 0.55, 1.15);
        return kit::exactlyEqual (s, 1.0) ? unitSupplyShape : shapeFor (s);
    }

    CurveShape shapeFor (double s) const noexcept
    {
        CurveShape shape;
        shape.positive = s * params.positiveLimit;
        shape.negative = s * params.negativeLimit;
        shape.positiveGain = params.slope / shape.positive;
        shape.negativeGain = 0.85 * params.slope / shape.negative;
        // Through the same expression as the curve itself, so that a silent grid gives exactly 0.
        shape.offset = shape.positive * kit::tabulatedTanh (params.biasOffset * shape.positiveGain);
        return shape;
    }

    template <typename Value>
    [[gnu::always_inline]] static Value positiveSide (Value u, const CurveShape& shape) noexcept
    {
        return shape.offset - shape.positive * kit::tabulatedTanh (u * shape.positiveGain);
    }

    template <typename Value>
    [[gnu::always_inline]] static Value negativeSide (Value u, const CurveShape& shape) noexcept
    {
        return shape.offset + shape.negative * valveKnee (-u * shape.negativeGain);
    }

    [[gnu::always_inline]] static double curve (double u, const CurveShape& shape) noexcept
    {
        return u >= 0.0 ? positiveSide (u, shape) : negativeSide (u, shape);
    }

    /** Lanes on different sides of the curve take it one at a time. */
    [[gnu::always_inline]] static kit::Lanes curve (kit::Lanes u, const CurveShape& shape) noexcept
    {
        const kit::LaneMask positive = u >= 0.0;
        if (kit::allOf (positive))
            return positiveSide (u, shape);
        if (kit::noneOf (positive))
            return negativeSide (u, shape);
        return kit::eachLane (u, [&shape] (double lane) { return curve (lane, shape); });
    }

    Input& input() noexcept { return diode.port().first().first(); }
    Capacitor& couplingCapacitor() noexcept { return diode.port().first().second(); }
    Resistor& gridResistor() noexcept { return diode.port().second().first(); }
    Capacitor& gridCapacitor() noexcept { return diode.port().second().second(); }
    const Capacitor& couplingCapacitor() const noexcept { return diode.port().first().second(); }
    const Capacitor& gridCapacitor() const noexcept { return diode.port().second().second(); }

    Params params;
    double sampleRate = 48000.0;
    kit::Diode<double, GridNode> diode { GridNode { InputBranch { Input { 68000.0 }, Capacitor { 2.2e-8 } },
                                                    GridNetwork { Resistor { 1.0e6 }, Capacitor { 1.5e-10 } } },
                                         1.0e-9,
                                         0.11 };
    WdfRcHighPass emphasis { 22.0e-9, 1.0e6 };
    WdfRcHighPass outputHighPass { 22.0e-9, 1.0e6 };
    GridSolution grid;
    SampleParams sampleParams;
    CurveShape unitSupplyShape; // at a supply scale of 1, the only one the engine uses
};
} // namespace amp_dsp::wdf
