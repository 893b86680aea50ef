#pragma once

#include "framework/dsp/wdf/WdfRcHighPass.h"
#include "framework/dsp/wdf/WdfRcLowPass.h"
#include "framework/dsp/wdf/kit/Capacitor.h"
#include "framework/dsp/wdf/kit/DiodePair.h"
#include "framework/dsp/wdf/kit/ExactlyEqual.h"
#include "framework/dsp/wdf/kit/ParallelAdaptor.h"
#include "framework/dsp/wdf/kit/ResistiveVoltageSource.h"
#include "framework/dsp/wdf/kit/Resistor.h"
#include "framework/dsp/wdf/kit/SeriesAdaptor.h"
#include "framework/dsp/wdf/kit/Tanh.h"
#include "framework/dsp/wdf/kit/TwoLanes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>

namespace amp_dsp::wdf
{
/** Output stage: drive into the power-valve grids through a coupling network whose grid conduction
    a diode pair models, supply-dependent valve saturation, an envelope-driven supply sag that lowers
    the headroom and raises the relative drive, an optional negative-feedback path, and output
    band-limiting. Keeps the sag meter. */
class WdfPowerStage
{
public:
    struct Params
    {
        double drive = 1.2;          // stage input to grid drive
        double headroom = 1.1;       // output swing limit at full supply
        double expansion = 0.04;     // weight of the level-dependent drive expansion
        double feedbackAmount = 0.45;
        double sagDepth = 0.3;       // supply drop per unit of sag envelope
        double sagAttackMs = 10.0;
        double sagReleaseMs = 110.0;
        double lowPassHz = 9500.0;
        double highPassHz = 42.0;
        double feedbackHighPassHz = 2400.0;
        double outputGain = 1.0;
    };

    WdfPowerStage() noexcept;

    void setParams (const Params& newParams, double presenceAmount) noexcept;
    const Params& getParams() const noexcept { return params; }

    /** A rate of 1000 Hz or less counts as 48000. Clears all state. */
    void prepare (double newSampleRate) noexcept;
    void reset() noexcept;

    double process (double x) noexcept
    {
        SampleChain chain = currentChain();
        const double saturated = saturate (x, chain, saturation, previousOutput);
        keepChain (chain);
        return bandLimit (saturated);
    }

    /** The same as process() on every sample of [in, in + numSamples) in turn, into out (which
        may be in). Without feedback nothing of a sample's band-limiting reaches the next sample:
        each step then saturates one sample and band-limits the one before, so that the filters
        fill the time the processor would otherwise spend waiting on the saturation's chain. */
    void process (const double* in, double* out, size_t numSamples) noexcept
    {
        if (numSamples == 0)
            return;

        if (! kit::exactlyEqual (params.feedbackAmount, 0.0))
        {
            for (size_t i = 0; i < numSamples; ++i)
                out[i] = process (in[i]);
            return;
        }

        Run run = beginRun();
        double previous = saturate (in[0], run.chain, run.constants, run.output.previous);
        for (size_t i = 1; i < numSamples; ++i)
        {
            const double saturated = saturate (in[i], run.chain, run.constants, run.output.previous);
            out[i - 1] = bandLimit (previous, run);
            previous = saturated;
        }
        out[numSamples - 1] = bandLimit (previous, run);
        endRun (run);
    }

    /** The stage sample by sample inside a caller's loop, interleaved with other work, with or
        without feedback: driveGrid, then saturateGrid, then bandLimit are process() for one
        sample, and between the halves the processor can work on something else while the
        saturation's chain waits. beginRun takes the states that run from sample to sample out
        with a copy of the constants, which the caller's stores cannot alias, so that they stay
        in registers; endRun puts the states back. */
    template <typename Value>
    struct RunOf;
    template <typename Value>
    struct GridDriveOf;
    using Run = RunOf<double>;
    using GridDrive = GridDriveOf<double>;
    Run beginRun() const noexcept;
    [[gnu::always_inline]] GridDrive driveGrid (double x, Run& run) noexcept;
    [[gnu::always_inline]] double saturateGrid (const GridDrive& drive, Run& run) noexcept;

    /** The saturation of two stages at once, this one in the first lane and other in the second,
        both with the same parameters and rate and without feedback (runsInLanes()): each lane
        computes exactly what its stage's own run would. */
    bool runsInLanes() const noexcept { return kit::exactlyEqual (params.feedbackAmount, 0.0); }
    using LaneRun = RunOf<kit::Lanes>;
    LaneRun beginLaneRun (const WdfPowerStage& other) const noexcept;
    [[gnu::always_inline]] GridDriveOf<kit::Lanes> driveGrid (kit::Lanes x, LaneRun& run) noexcept { return driveGrid (x, run.chain, run.constants, run.output.previous); }
    [[gnu::always_inline]] kit::Lanes saturateGrid (const GridDriveOf<kit::Lanes>& drive, LaneRun& run) noexcept
    {
        return saturateGrid (drive, run.chain, run.constants);
    }
    [[gnu::always_inline]] kit::Lanes bandLimit (kit::Lanes saturated, LaneRun& run) const noexcept { return bandLimit (saturated, run.output); }
    void endLaneRun (WdfPowerStage& other, const LaneRun& run) noexcept;
    /** The output filters, the feedback's source and the final gain for a saturated sample. */
    [[gnu::always_inline]] double bandLimit (double saturated) noexcept
    {
        OutputOf<double> output = currentOutput();
        const double y = bandLimit (saturated, output);
        keepOutput (output);
        return y;
    }
    [[gnu::always_inline]] double bandLimit (double saturated, Run& run) const noexcept { return bandLimit (saturated, run.output); }
    void endRun (const Run& run) noexcept;

    /** The sag meter of the latest sample: 20 log10 of its supply factor, 0 dB with no sag, never
        below 20 log10 (0.55). Computed on reading, not per sample. */
    float getSagDb() const noexcept { return static_cast<float> (20.0 * std::log10 (supplyFactor)); }

    double getAttackCoefficient() const noexcept { return saturation.attack; }
    double getReleaseCoefficient() const noexcept { return saturation.release; }
    double getSupplyFactor() const noexcept { return supplyFactor; }
    /** The voltage the latest sample put on the grid network's source, after clamp and expansion. */
    double getGridDriveVolts() const noexcept { return input().getVoltage(); }

private:
    void updateCoefficients() noexcept;

    /** The states that run from one sample's saturation to the next: the coupling capacitor's
        memory and the sag envelope, and the latest sample's supply and grid drive for the meter
        and the getter. A block holds them in registers and stores them at its end. */
    template <typename Value>
    struct SampleChainOf
    {
        Value coupling {};
        Value envelope {};
        Value supply = kit::splat<Value> (1.0);
        Value gridDrive {};
    };
    using SampleChain = SampleChainOf<double>;

    SampleChain currentChain() const noexcept
    {
        return { couplingCapacitor().getMemory(), sagEnvelope, supplyFactor, input().getVoltage() };
    }

    void keepChain (const SampleChain& chain) noexcept
    {
        couplingCapacitor().incident (chain.coupling);
        sagEnvelope = chain.envelope;
        supplyFactor = chain.supply;
        input().setVoltage (chain.gridDrive);
    }

    /** The output filters' memories and the feedback's source. */
    template <typename Value>
    struct OutputOf
    {
        Value highPass {};
        Value lowPass {};
        Value dc {};
        Value previous {};
    };

    OutputOf<double> currentOutput() const noexcept
    {
        return { outputHighPass.getMemory(), outputLowPass.getMemory(), dcHighPass.getMemory(), previousOutput };
    }

    void keepOutput (const OutputOf<double>& output) noexcept
    {
        outputHighPass.setMemory (output.highPass);
        outputLowPass.setMemory (output.lowPass);
        dcHighPass.setMemory (output.dc);
        previousOutput = output.previous;
    }

    template <typename Value>
    [[gnu::always_inline]] Value bandLimit (Value saturated, OutputOf<Value>& output) const noexcept
    {
        const Value y = outputLowPass.process (outputHighPass.process (saturated, output.highPass), output.lowPass);
        output.previous = kit::clamp (y, -3.0, 3.0);

        return kit::finiteOrZero (params.outputGain * dcHighPass.process (y, output.dc));
    }

    /** The grid network's linear part in closed form, from the tree's port resistances: the tree
        sends the pair sourceShare (Vs + mc), the grid resistor reflecting nothing, and once the
        pair has set the grid voltage v the coupling capacitor's memory becomes
        mc + couplingReturn (v - Vs - mc). The same as the adaptors' wave by wave steps, in fewer
        steps on the chain from one sample to the next. */
    struct GridSolution
    {
        kit::BothLanes sourceShare = 0.0;    // source branch's conductance over the grid node's
        kit::BothLanes couplingReturn = 0.0; // 2 Rc / (Rs + Rc) of the source branch
    };

    void updateGridSolution() noexcept;

    /** What each sample's saturation reads and no sample changes: the grid solution and the sag
        envelope's coefficients, the parameters it uses and its sums of constants, done once. */
    struct SaturationConstants
    {
        kit::BothLanes sagDepth = 0.0;
        kit::BothLanes headroom = 0.0;
        kit::BothLanes feedback = 0.0;
        kit::BothLanes driveScale = 0.0; // (1 + 0.65 feedback) drive
        kit::BothLanes presence = 0.0;
        kit::BothLanes expansion = 0.0;  // 0.15 e
        kit::BothLanes onePlusExpansion = 1.0;
        kit::BothLanes limitedAbove = 16.0;  // Q = 16 expanded
        kit::BothLanes limitedBelow = -16.0; // Q = -16 expanded
        GridSolution grid;
        kit::BothLanes couplingKeep = 1.0; // 1 - couplingReturn
        kit::BothLanes attack = 0.0;
        kit::BothLanes attackKeep = 1.0;   // 1 - attack
        kit::BothLanes release = 0.0;
        kit::BothLanes releaseKeep = 1.0;  // 1 - release
    };

    void updateSaturationConstants() noexcept;

public:
    template <typename Value>
    struct RunOf
    {
        SaturationConstants constants;
        SampleChainOf<Value> chain;
        OutputOf<Value> output;
    };

    template <typename Value>
    struct GridDriveOf
    {
        Value swing {};         // the output swing at the sample's supply
        Value tanhScale {};
        Value sourceVoltage {}; // the grid network's source
        Value pairWave {};      // what the network sends the diode pair
    };

private:
    /** Supply, grid drive, grid network, valve saturation and the sag envelope of one sample.
        Always inlined: called from two places, it was otherwise left a call, its chain passing
        through memory on every sample. */
    [[gnu::always_inline]] double saturate (double x, SampleChain& chain, const SaturationConstants& k, double previous) noexcept
    {
        return saturateGrid (driveGrid (x, chain, k, previous), chain, k);
    }

    /** The first half of a saturation: the supply and the grid drive, and the wave the grid
        network sends the diode pair; previous is the last sample's clamped output, the feedback's
        source. */
    template <typename Value>
    [[gnu::always_inline]] GridDriveOf<Value> driveGrid (Value x, SampleChainOf<Value>& chain, const SaturationConstants& k,
                                                        const Value& previous) noexcept
    {
        // The supply as the previous sample's envelope left it; held at 0.55 or more, so the
        // grid drive's divisor max (P, 0.45) is P itself.
        chain.supply = kit::clamp (1.0 - k.sagDepth * chain.envelope, 0.55, 1.0);
        const Value swing = chain.supply * k.headroom;
        // Depends on the previous sample only, so the division overlaps the work that brings x.
        const Value tanhScale = 2.2 / kit::max (swing, kit::splat<Value> (0.2));

        Value drive = k.driveScale * kit::finiteOrZero (x);

        // Without feedback the term is a signed zero and the feedback filter's output goes
        // nowhere: neither runs then. Skipping the term keeps the output filters out of the chain
        // that runs from one sample to the next, and skipping the filter leaves the processor
        // that much more room beside the chain. Lanes run only without feedback.
        if constexpr (std::is_same_v<Value, double>)
        {
            const double feedback = k.feedback;
            if (! kit::exactlyEqual (feedback, 0.0))
            {
                const double fb = feedbackHighPass.process (previous);
                drive = drive - 0.55 * feedback * (previous - 0.55 * 0.65 * k.presence * fb);
            }
        }

        const Value sourceVoltage = expandedGridDrive (drive, chain.supply, k);
        chain.gridDrive = sourceVoltage;

        const Value sourceSide = sourceVoltage + chain.coupling;
        return { swing, tanhScale, sourceVoltage, k.grid.sourceShare * sourceSide };
    }

    /** The second half: the diode pair, the coupling capacitor, the valves' saturation and the
        sag envelope. */
    template <typename Value>
    [[gnu::always_inline]] Value saturateGrid (const GridDriveOf<Value>& d, SampleChainOf<Value>& chain, const SaturationConstants& k) noexcept
    {
        // The pair sits across the grid resistor, so its voltage is the grid voltage.
        const Value gridVoltage = diodePair.voltageFor (d.pairWave);
        chain.coupling = k.grid.couplingReturn * gridVoltage
                         + (k.couplingKeep * chain.coupling - k.grid.couplingReturn * d.sourceVoltage);

        const Value shape = kit::tabulatedTanh (gridVoltage * d.tanhScale);

        // Both of the envelope's next values are formed at once and the comparison picks one,
        // so that the choice does not wait in front of the arithmetic.
        const Value z = kit::min (1.15 * kit::abs (shape * d.swing), kit::splat<Value> (1.5));
        const Value attacked = k.attackKeep * z + k.attack * chain.envelope;
        const Value released = k.releaseKeep * z + k.release * chain.envelope;
        chain.envelope = kit::select (z > chain.envelope, attacked, released);
        return shape * d.swing;
    }

    /** Q = drive / P held to [-16, 16], then expanded: Q + e 0.15 Q |Q| / (|Q| + 1). Inside the
        limits this is drive (P + (1 + 0.15 e) |drive|) / (P (P + |drive|)): one division after
        P instead of two in a row. Lanes form both and pick. */
    template <typename Value>
    [[gnu::always_inline]] static Value expandedGridDrive (Value drive, Value supply, const SaturationConstants& k) noexcept
    {
        const Value magnitude = kit::abs (drive);
        const auto inside = magnitude < 16.0 * supply;
        const auto limited = [&] { return kit::select (drive < 0.0, k.limitedBelow.as<Value>(), k.limitedAbove.as<Value>()); };

        if constexpr (std::is_same_v<Value, double>)
        {
            if (! inside)
                return limited();
        }

        const Value expanded = drive * (supply + k.onePlusExpansion * magnitude) / (supply * (supply + magnitude));

        if constexpr (std::is_same_v<Value, double>)
            return expanded;
        else
            return kit::select (inside, expanded, limited());
    }

    using Input = kit::ResistiveVoltageSource<double>;
    using Capacitor = kit::Capacitor<double>;
    using Resistor = kit::Resistor<double>;
    using InputBranch = kit::SeriesAdaptor<double, Input, Capacitor>;
    using GridNode = kit::ParallelAdaptor<double, InputBranch, Resistor>;

    Input& input() noexcept { return diodePair.port().first().first(); }
    const Input& input() const noexcept { return diodePair.port().first().first(); }
    Capacitor& couplingCapacitor() noexcept { return diodePair.port().first().second(); }
    const Capacitor& couplingCapacitor() const noexcept { return diodePair.port().first().second(); }
    Params params;
    double sampleRate = 48000.0;
    kit::DiodePair<double, GridNode> diodePair { GridNode { InputBranch { Input { 12000.0 }, Capacitor { 47.0e-9 } },
                                                            Resistor { 100000.0 } },
                                                 2.5e-8,
                                                 0.27 };
    WdfRcLowPass outputLowPass { 100000.0, 4.7e-9 };
    WdfRcHighPass outputHighPass { 22.0e-9, 1.0e6 };
    WdfRcHighPass feedbackHighPass { 22.0e-9, 1.0e6 };
    WdfRcHighPass dcHighPass { 22.0e-9, 1.0e6 };
    SaturationConstants saturation;
    double sagEnvelope = 0.0;
    double previousOutput = 0.0;
    double supplyFactor = 1.0; // of the latest sample; the meter is read from it
};

inline WdfPowerStage::Run WdfPowerStage::beginRun() const noexcept { return { saturation, currentChain(), currentOutput() }; }

inline WdfPowerStage::GridDrive WdfPowerStage::driveGrid (double x, Run& run) noexcept { return driveGrid (x, run.chain, run.constants, run.output.previous); }

inline double WdfPowerStage::saturateGrid (const GridDrive& drive, Run& run) noexcept { return saturateGrid (drive, run.chain, run.constants); }

inline void WdfPowerStage::endRun (const Run& run) noexcept
{
    keepChain (run.chain);
    keepOutput (run.output);
}
} // namespace amp_dsp::wdf
