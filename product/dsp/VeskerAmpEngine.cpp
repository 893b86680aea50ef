/*
 * Runs the amplifier in place over the first two channels of a block, in chunks of up to 256
 * samples. For each chunk the knob smoothers are stepped into stored controls, then the samples
 * pass through preamp, tone stack, top cut, power stage and DC blocker. Both channels read the
 * same stored controls, so the smoothers do not step again for the second one. Channels with
 * identical input share channel 0's circuit until they part; from then on they run as two lanes or
 * one after the other. prepare must come before process, as it sets the rate, the filters and the
 * ramps.
 */
#include "product/dsp/VeskerAmpEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace amp_dsp
{
namespace
{
// Two NaNs with the same bits count as equal here, where == would part the channels.
bool sameSample (float a, float b) noexcept
{
    // Bit patterns, so that -0 and +0 count as different inputs.
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}
} // namespace

VeskerAmpEngine::VeskerAmpEngine()
{
    // Both channels get the same parameters; copying one circuit to the other and stepping both
    // lanes with the first circuit's stages rely on that.
    for (auto& circuit : channels)
    {
        circuit.pentode.setParams (pentodeStageParams());
        circuit.firstTriode.setParams (firstTriodeParams());
        circuit.secondTriode.setParams (secondTriodeParams());
        circuit.toneStack.setParams (toneStackParams());
        circuit.powerStage.setParams (powerStageParams(), 0.0);
    }

    forgetControlInputs();
    useInstructionSet (widestInstructionSetThisCpuRuns());
}

void VeskerAmpEngine::useInstructionSet (InstructionSet set) noexcept
{
    if (cpuRuns (set))
        instructionSet = set;
}

// The values in these parameter lists are positional, so their order must follow the fields of the
// Params type they fill.
wdf::WdfValveStage::Params VeskerAmpEngine::pentodeStageParams() noexcept
{
    return { 68000.0, 4.7e-8, 1.0e6, 5.5e-11, 22.0, 5.6, 1.05, 1.32, 0.16, 1.45, 160.0, 0.32 };
}

wdf::WdfValveStage::Params VeskerAmpEngine::firstTriodeParams() noexcept
{
    return { 68000.0, 2.2e-8, 1.0e6, 1.2e-10, 28.0, 3.2, 1.2, 1.48, 0.13, 1.05, 220.0, 0.36 };
}

wdf::WdfValveStage::Params VeskerAmpEngine::secondTriodeParams() noexcept
{
    return { 100000.0, 2.2e-8, 470000.0, 1.3e-10, 24.0, 2.1, 1.15, 1.42, 0.14, 1.05, 180.0, 0.25 };
}

wdf::WdfPassiveToneStack::Params VeskerAmpEngine::toneStackParams() noexcept
{
    return { 1800.0, 100000.0, 1.0e6, 1.0e6, 10000.0, 1.0e6, 5.0e-11, 2.2e-8, 2.2e-8, true, true, 2.4 };
}

wdf::WdfPowerStage::Params VeskerAmpEngine::powerStageParams() noexcept
{
    return { 1.45, 0.9, 0.14, 0.0, 0.34, 7.5, 85.0, 10400.0, 52.0, 2500.0, 1.05 };
}

// Exponential law from 0.2 at gain 0 to 4.6 at gain 1. At 0.5 it gives 0.2 + 4.4 * 4.623 / 30.623,
// about 0.86, so most of the rise lies in the upper half of the knob.
double VeskerAmpEngine::driveForGain (double gain) noexcept
{
    return 0.2 + 4.4 * (std::pow (10.0, 1.5 * gain) - 1.0) / (std::pow (10.0, 1.5) - 1.0);
}

// The same shape as the drive law, from 0.08 at 0 to 2.43 at 1; halfway gives about 0.45.
double VeskerAmpEngine::masterGainFor (double master) noexcept
{
    return 0.08 + 2.35 * (std::pow (10.0, 1.45 * master) - 1.0) / (std::pow (10.0, 1.45) - 1.0);
}

// The law is geometric: 0.5 gives about 5020 Hz, the geometric mean of the two ends. The upper
// clamp, 0.45 of the engine rate, keeps the corner below half the rate.
double VeskerAmpEngine::topCutHzFor (double topCut, double engineRate) noexcept
{
    // From 18 kHz at 0 down to 1.4 kHz at 1; the base is 1400 / 18000.
    return std::clamp (18000.0 * std::pow (0.07777777777777778, topCut), 20.0, 0.45 * engineRate);
}

void VeskerAmpEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    // A rate of 1000 or less, or NaN, falls back to 48000, so the code below can divide time into
    // samples without a zero or negative rate.
    sampleRate = spec.sampleRate > 1000.0 ? spec.sampleRate : 48000.0;

    for (auto& circuit : channels)
    {
        circuit.pentode.prepare (sampleRate);
        circuit.firstTriode.prepare (sampleRate);
        circuit.secondTriode.prepare (sampleRate);
        circuit.toneStack.prepare (sampleRate);
        circuit.topCut.prepare (sampleRate);
        circuit.powerStage.prepare (sampleRate);
        circuit.dcBlocker.prepare (sampleRate);
        // With sampleRate above 1000 the second term is above 450, so the corner is 12 Hz.
        circuit.dcBlocker.setCutoff (std::min (12.0, 0.45 * sampleRate), 100000.0);
    }

    // Ramp lengths in samples: at 48 kHz 720 for most knobs and 960 for bass and treble.
    const int knobRamp = static_cast<int> (std::floor (0.015 * sampleRate));
    const int toneRamp = static_cast<int> (std::floor (0.02 * sampleRate));

    for (unsigned i = 0; i < NumParams; ++i)
    {
        smoothers[i].reset (i == Bass || i == Treble ? toneRamp : knobRamp);
        // Starting at the stored value means parameters set before prepare take effect at once,
        // without a ramp.
        smoothers[i].setCurrentAndTargetValue (i == Channel ? (rawParams[i] >= 0.5f ? 1.0f : 0.0f) : rawParams[i]);
    }

    // The top cut's corner depends on the sample rate and the filters have just been prepared
    // again, so every derived value must be computed and handed over afresh even if no knob moved.
    forgetControlInputs();
    reset();
}

// Clears the signal memories of both circuits only; smoothers, knob values and the record of
// applied controls stay as they are.
void VeskerAmpEngine::reset()
{
    for (auto& circuit : channels)
    {
        circuit.pentode.reset();
        circuit.firstTriode.reset();
        circuit.secondTriode.reset();
        circuit.toneStack.reset();
        circuit.topCut.reset();
        circuit.powerStage.reset();
        circuit.dcBlocker.reset();
    }
}

void VeskerAmpEngine::setParameter (unsigned index, float value)
{
    if (index >= NumParams)
        return;

    // Written so that NaN, too, ends up inside [0, 1].
    const float clamped = value > 1.0f ? 1.0f : (value >= 0.0f ? value : 0.0f);
    rawParams[index] = clamped;
    // The channel parameter is a switch: 0.49 aims at 0 and 0.5 at 1, while the raw value keeps
    // what was given. The smoother turns the jump into a cross-fade.
    smoothers[index].setTargetValue (index == Channel ? (clamped >= 0.5f ? 1.0f : 0.0f) : clamped);
}

float VeskerAmpEngine::getRawParameter (unsigned index) const noexcept
{
    return index < NumParams ? rawParams[index] : 0.0f;
}

// Channel 0 runs for mono and stereo blocks alike, whereas channel 1 stands still while the two
// are in lockstep.
float VeskerAmpEngine::getMeterValue() const
{
    return channels[0].powerStage.getSagDb();
}

const char* VeskerAmpEngine::getName() const
{
    return "chowdsp_wdf (Ostravel)";
}

// NaN compares unequal to everything, itself included, so the next comparison with any of these
// values fails and the control is computed or handed over again.
void VeskerAmpEngine::forgetControlInputs() noexcept
{
    lastGain = lastMaster = lastTopCut = std::numeric_limits<float>::quiet_NaN();

    for (auto& circuit : channels)
        circuit.appliedBass = circuit.appliedTreble = circuit.appliedTopCutHz = std::numeric_limits<double>::quiet_NaN();
}

// Steps every smoother by one sample, so while a knob moves it must be called exactly once per
// sample. The power functions are evaluated only when their smoothed input has changed.
void VeskerAmpEngine::advanceControls() noexcept
{
    const float channel = smoothers[Channel].getNextValue();
    const float gain = smoothers[Gain].getNextValue();
    const float bass = smoothers[Bass].getNextValue();
    const float treble = smoothers[Treble].getNextValue();
    const float topCut = smoothers[TopCut].getNextValue();
    const float master = smoothers[Master].getNextValue();

    if (! juce::exactlyEqual (gain, lastGain))
    {
        lastGain = gain;
        controls.drive = driveForGain (gain);
    }

    if (! juce::exactlyEqual (master, lastMaster))
    {
        lastMaster = master;
        controls.masterGain = masterGainFor (master);
    }

    if (! juce::exactlyEqual (topCut, lastTopCut))
    {
        lastTopCut = topCut;
        controls.topCutHz = topCutHzFor (topCut, sampleRate);
    }

    // The clamp keeps rounding in the ramp from pushing a tone position outside 0 to 1.
    controls.bass = std::clamp (static_cast<double> (bass), 0.0, 1.0);
    controls.treble = std::clamp (static_cast<double> (treble), 0.0, 1.0);
    controls.channelMix = channel;
}

// The applied values live in each circuit, next to the filters they describe, so copying a circuit
// keeps the two in agreement. The middle position is fixed at 0.5.
void VeskerAmpEngine::handOverToneControls (ChannelCircuit& circuit, const Controls& c) noexcept
{
    if (! juce::exactlyEqual (c.bass, circuit.appliedBass) || ! juce::exactlyEqual (c.treble, circuit.appliedTreble))
    {
        circuit.appliedBass = c.bass;
        circuit.appliedTreble = c.treble;
        circuit.toneStack.setPositions (c.bass, 0.5, c.treble);
    }

    if (! juce::exactlyEqual (c.topCutHz, circuit.appliedTopCutHz))
    {
        circuit.appliedTopCutHz = c.topCutHz;
        circuit.topCut.setCutoff (c.topCutHz, 22000.0);
    }
}

// Mixes 55% tone stack and 45% direct pentode signal against the fully filtered triode signal.
// With h = 0.25 the result is 0.75 * (0.55 * t + 0.45 * pentode) + 0.25 * t', where t' is the
// stack's output for the triode. The limits 0.999 and 0.001 must match those in processRun, which
// puts 0 in place of a preamp it skips.
template <typename Value, typename ToneStack, typename TopCutFilter>
inline Value VeskerAmpEngine::toneAndTopCut (const Controls& c, Value pentode, Value triode, ToneStack&& toneStack, TopCutFilter&& topCut) noexcept
{
    const double h = c.channelMix;
    Value mixed {};

    if (h < 0.999)
    {
        const Value t = toneStack (pentode);
        mixed = (0.55 * t + 0.45 * pentode) * (1.0 - h);
    }

    // During the switch's ramp the one tone stack also takes the dual-triode signal in the same sample.
    if (h > 0.001)
    {
        const Value t = toneStack (triode);
        mixed = mixed + t * h;
    }

    return wdf::kit::finiteOrZero (topCut (mixed * c.masterGain));
}

// Needs from < to, since the first sample is started and the last one finished outside the loop.
// Stage memories are held in local run objects and must be written back at the end, or the next
// run would start from old state.
template <bool dualTriode, typename Value>
inline void VeskerAmpEngine::processOnePreamp (const Circuits<Value>& circuits, const Value* drive, size_t from, size_t to) noexcept
{
    // Each stage's serial chain from one sample to the next leaves the processor waiting; the
    // stages work on successive samples in one loop, the power stage's halves around the
    // valves', so that each fills the others' waits. Every stage still sees its samples in turn.
    // Per step: the first triode on sample i + 1, the last valve stage and the tone stack on i,
    // the power stage on i - 1. In lanes, the first circuit's stages step both channels, each lane
    // with its own channel's memories.
    constexpr bool inLanes = ! std::is_same_v<Value, double>;
    constexpr auto lastValveOf = dualTriode ? &ChannelCircuit::secondTriode : &ChannelCircuit::pentode;
    constexpr size_t numLanes = inLanes ? 2 : 1;
    ChannelCircuit& circuit = *circuits.circuit[0];
    auto& lastValve = circuit.*lastValveOf;

    const auto beginValveRun = [&circuits] (wdf::WdfValveStage ChannelCircuit::*stage)
    {
        if constexpr (inLanes)
            return (circuits.circuit[0]->*stage).beginLaneRun (circuits.circuit[1]->*stage, 1.0);
        else
            return (circuits.circuit[0]->*stage).beginRun (1.0);
    };
    // In the pentode case this run is begun but neither stepped nor ended, so the first triode
    // keeps its state.
    auto firstRun = beginValveRun (&ChannelCircuit::firstTriode);
    auto valveRun = beginValveRun (lastValveOf);
    auto powerRun = [&]
    {
        if constexpr (inLanes)
            return circuit.powerStage.beginLaneRun (circuits.circuit[1]->powerStage);
        else
            return circuit.powerStage.beginRun();
    }();

    std::array<wdf::WdfPassiveToneStack::Memories, numLanes> toneMemories;
    for (size_t lane = 0; lane < numLanes; ++lane)
    {
        toneMemories[lane] = circuits.circuit[lane]->toneStack.currentMemories();
        // Must come before the lane recurrence is taken below, because the hand-over may change
        // the tone stacks it is taken from.
        if (! chunkControlsMove)
            handOverToneControls (*circuits.circuit[lane], controlsAt (from));
    }

    // In lanes the knobs rest (processBothInLanes), so each channel's recurrence holds for the run.
    using ToneStack = wdf::WdfPassiveToneStack;
    [[maybe_unused]] const auto toneRecurrence = [&]
    {
        if constexpr (inLanes)
            return ToneStack::laneRecurrence (circuits.circuit[0]->toneStack, circuits.circuit[1]->toneStack, toneMemories[0], toneMemories[1]);
        else
            return 0;
    }();
    // Outside lanes this and its neighbours are an unused 0: the tone stack then works on
    // toneMemories[0] and the top cut on the memory inside the filter.
    [[maybe_unused]] auto laneToneMemories = [&]
    {
        if constexpr (inLanes)
            return ToneStack::laneMemories (toneMemories[0], toneMemories[1]);
        else
            return 0;
    }();
    [[maybe_unused]] auto laneTopCutMemory = [&]
    {
        if constexpr (inLanes)
            return wdf::kit::lanes (circuits.circuit[0]->topCut.getMemory(), circuits.circuit[1]->topCut.getMemory());
        else
            return 0;
    }();

    // Must be called once per sample in rising order, as the solve carries state. The factor 1.35
    // between the triodes also appears in processRun and has to stay the same there, or the level
    // would jump when a channel ramp begins or ends.
    const auto firstTriodeAt = [&] (size_t i) { return 1.35 * circuit.firstTriode.shapeGrid (circuit.firstTriode.solveGrid (drive[i], firstRun), firstRun); };
    const auto toneAt = [&] (size_t i, Value valveOut)
    {
        const Controls& c = controlsAt (i);
        const auto toneStack = [&] (Value x)
        {
            if constexpr (inLanes)
                return ToneStack::process (x, toneRecurrence, laneToneMemories);
            else
                return circuit.toneStack.process (x, toneMemories[0]);
        };
        // In lanes both channels' top cuts have the same corner, handed over from the same
        // controls, so the first's serves both.
        const auto topCut = [&] (Value x)
        {
            if constexpr (inLanes)
                return circuit.topCut.process (x, laneTopCutMemory);
            else
                return circuit.topCut.process (x);
        };
        if (chunkControlsMove)
            handOverToneControls (circuit, c);
        return dualTriode ? toneAndTopCut (c, Value {}, valveOut, toneStack, topCut) : toneAndTopCut (c, valveOut, Value {}, toneStack, topCut);
    };
    // Kept local in both modes, so it is written back in both modes after the loop.
    Value dcMemory = [&]
    {
        if constexpr (inLanes)
            return wdf::kit::lanes (circuits.circuit[0]->dcBlocker.getMemory(), circuits.circuit[1]->dcBlocker.getMemory());
        else
            return circuit.dcBlocker.getMemory();
    }();
    // Completes sample i and overwrites the input; that is possible because drive was filled from
    // the whole run beforehand.
    const auto finish = [&] (size_t i, Value saturated)
    {
        const Value out = circuit.dcBlocker.process (circuit.powerStage.bandLimit (saturated, powerRun), dcMemory);
        if constexpr (inLanes)
        {
            circuits.data[0][i] = static_cast<float> (out[0]);
            circuits.data[1][i] = static_cast<float> (out[1]);
        }
        else
            circuits.data[0][i] = static_cast<float> (out);
    };

    // Fills the pipeline: sample from goes as far as the top cut, and the first triode works one
    // sample ahead if there is one.
    Value level = toneAt (from, lastValve.shapeGrid (lastValve.solveGrid (dualTriode ? firstTriodeAt (from) : drive[from], valveRun), valveRun));
    Value valveIn = dualTriode && from + 1 < to ? firstTriodeAt (from + 1) : Value {};

    // With from = 0, to = 3 and two triodes, step i = 1 finishes sample 0, takes sample 1 through
    // the tone stack and sample 2 through the first triode. Step i = 2 finishes sample 1 and has
    // no sample 3 to prepare. Sample 2 is finished after the loop.
    for (size_t i = from + 1; i < to; ++i)
    {
        // Uses the level of sample i - 1, so it must precede the assignment to level at the end of
        // the step.
        const auto gridDrive = circuit.powerStage.driveGrid (level, powerRun);
        const bool firstTriodeRuns = dualTriode && i + 1 < to;
        const Value firstGrid = firstTriodeRuns ? circuit.firstTriode.solveGrid (drive[i + 1], firstRun) : Value {};
        // Reads valveIn for sample i before it is replaced below by the value for i + 1.
        const Value u = lastValve.solveGrid (dualTriode ? valveIn : drive[i], valveRun);
        const Value saturated = circuit.powerStage.saturateGrid (gridDrive, powerRun);
        if (firstTriodeRuns)
            valveIn = 1.35 * circuit.firstTriode.shapeGrid (firstGrid, firstRun);
        const Value valveOut = lastValve.shapeGrid (u, valveRun);
        finish (i - 1, saturated);
        level = toneAt (i, valveOut);
    }

    // The power stage runs one sample behind, so the last sample is still due; in a run of one
    // sample this is its only pass.
    finish (to - 1, circuit.powerStage.saturateGrid (circuit.powerStage.driveGrid (level, powerRun), powerRun));

    if constexpr (inLanes)
    {
        if (dualTriode)
            circuit.firstTriode.endLaneRun (circuits.circuit[1]->firstTriode, firstRun);
        lastValve.endLaneRun (circuits.circuit[1]->*lastValveOf, valveRun);
        circuit.powerStage.endLaneRun (circuits.circuit[1]->powerStage, powerRun);
    }
    else
    {
        if (dualTriode)
            circuit.firstTriode.endRun (firstRun);
        lastValve.endRun (valveRun);
        circuit.powerStage.endRun (powerRun);
    }

    if constexpr (inLanes)
    {
        circuits.circuit[0]->dcBlocker.setMemory (dcMemory[0]);
        circuits.circuit[1]->dcBlocker.setMemory (dcMemory[1]);
    }
    else
        circuit.dcBlocker.setMemory (dcMemory);

    if constexpr (inLanes)
    {
        // Has to precede keepMemories below, which would otherwise store the memories taken at the
        // start of the run.
        ToneStack::splitLaneMemories (laneToneMemories, toneMemories[0], toneMemories[1]);
        circuits.circuit[0]->topCut.setMemory (laneTopCutMemory[0]);
        circuits.circuit[1]->topCut.setMemory (laneTopCutMemory[1]);
    }

    for (size_t lane = 0; lane < numLanes; ++lane)
        circuits.circuit[lane]->toneStack.keepMemories (toneMemories[lane]);
}

// Chooses between the single-preamp loop and the slower stage-by-stage path for a channel ramp. An
// empty range returns early because the code below reads the controls of from and to - 1.
inline void VeskerAmpEngine::processRun (ChannelCircuit& circuit, float* data, size_t from, size_t to) noexcept
{
    if (from == to)
        return;

    // Each sample's values, written before they are read.
    std::array<double, chunkSize> drive;
    std::array<double, chunkSize> pentode;
    std::array<double, chunkSize> triode;
    std::array<double, chunkSize> level;

    for (size_t i = from; i < to; ++i)
        drive[i] = data[i] * controlsAt (i).drive;

    // Outside the channel switch's ramp only one preamp runs, on every sample.
    const auto mixRestsAt = [&] (double h)
    { return juce::exactlyEqual (controlsAt (from).channelMix, h) && juce::exactlyEqual (controlsAt (to - 1).channelMix, h); };

    // Checking both ends is enough: within a chunk the mix moves in a straight line towards one
    // target, so it cannot leave a value and return to it.
    if (mixRestsAt (0.0))
    {
        processOnePreamp<false> (Circuits<double> { { &circuit }, { data } }, drive.data(), from, to);
        return;
    }

    if (mixRestsAt (1.0))
    {
        processOnePreamp<true> (Circuits<double> { { &circuit }, { data } }, drive.data(), from, to);
        return;
    }

    // A preamp the mix leaves out at the ends of the switch's ramp does not run.
    for (size_t i = from; i < to; ++i)
    {
        const double h = controlsAt (i).channelMix;
        // The exact tests above differ from these limits, so a sample with h = 0.0005 takes this
        // path but still runs only the pentode. The skipped preamp keeps the state it stopped
        // with.
        pentode[i] = h < 0.999 ? circuit.pentode.process (drive[i], 1.0) : 0.0;
        triode[i] = h > 0.001 ? circuit.secondTriode.process (1.35 * circuit.firstTriode.process (drive[i], 1.0), 1.0) : 0.0;
    }

    // The tone stack's memories stay in registers over the run; a knob's move changes only its
    // matrix.
    auto toneMemories = circuit.toneStack.currentMemories();

    // While the knobs rest, every sample of the chunk has the same controls: they are handed
    // over once.
    if (! chunkControlsMove)
        handOverToneControls (circuit, controlsAt (from));

    const auto toneStack = [&] (double x) { return circuit.toneStack.process (x, toneMemories); };
    const auto topCut = [&] (double x) { return circuit.topCut.process (x); };
    for (size_t i = from; i < to; ++i)
    {
        const Controls& c = controlsAt (i);

        if (chunkControlsMove)
            handOverToneControls (circuit, c);

        level[i] = toneAndTopCut (c, pentode[i], triode[i], toneStack, topCut);
    }

    circuit.toneStack.keepMemories (toneMemories);

    // Input and output are the same buffer, offset by from because level is indexed like data.
    circuit.powerStage.process (level.data() + from, level.data() + from, to - from);

    for (size_t i = from; i < to; ++i)
        data[i] = static_cast<float> (circuit.dcBlocker.process (level[i]));
}

// processRun is forced inline so that its body is compiled inside the variant runBuiltFor selects.
void VeskerAmpEngine::processRunInInstructionSet (ChannelCircuit& circuit, float* data, size_t from, size_t to) noexcept
{
    runBuiltFor (instructionSet, [&] { processRun (circuit, data, from, to); });
}

inline bool VeskerAmpEngine::processBothInLanes (float* left, float* right, size_t from, size_t to) noexcept
{
    // Lanes step one preamp with resting controls; a channel switch's ramp or a knob's move takes
    // the channels one at a time.
    const double mix = controlsAt (from).channelMix;
    const bool onePreamp = juce::exactlyEqual (mix, 0.0) || juce::exactlyEqual (mix, 1.0);
    if (from == to || chunkControlsMove || ! onePreamp || ! channels[0].powerStage.runsInLanes())
        return false;

    std::array<wdf::kit::Lanes, chunkSize> drive;
    // One gain serves every sample and both lanes, since moving controls were turned away above.
    const double gain = controlsAt (from).drive;
    for (size_t i = from; i < to; ++i)
        drive[i] = wdf::kit::lanes (left[i] * gain, right[i] * gain);

    const Circuits<wdf::kit::Lanes> both { { &channels[0], &channels[1] }, { left, right } };
    if (juce::exactlyEqual (mix, 0.0))
        processOnePreamp<false> (both, drive.data(), from, to);
    else
        processOnePreamp<true> (both, drive.data(), from, to);
    return true;
}

void VeskerAmpEngine::processBothInInstructionSet (float* left, float* right, size_t from, size_t to) noexcept
{
    bool done = false;
    runBuiltFor (instructionSet, [&] { done = processBothInLanes (left, right, from, to); });

    // A refusal leaves samples and circuits untouched, so the channels can still run singly. Their
    // order does not matter, as each has its own circuit and only reads the shared controls.
    if (! done)
    {
        processRunInInstructionSet (channels[0], left, from, to);
        processRunInInstructionSet (channels[1], right, from, to);
    }
}

// Splits the block into chunks: 600 samples run as 256, 256 and 88. Channels after the second are
// left as they are.
void VeskerAmpEngine::process (juce::dsp::AudioBlock<float>& block)
{
    const auto numSamples = block.getNumSamples();
    if (numSamples == 0)
        return;

    const auto numChannels = std::min<size_t> (block.getNumChannels(), 2);
    float* left = numChannels > 0 ? block.getChannelPointer (0) : nullptr;
    float* right = numChannels > 1 ? block.getChannelPointer (1) : nullptr;

    // Only channel 0 runs in a mono block: channel 1 must keep the state it has now.
    if (channelsInLockstep && left != nullptr && right == nullptr)
    {
        channels[1] = channels[0];
        channelsInLockstep = false;
    }

    for (size_t start = 0; start < numSamples; start += chunkSize)
    {
        const size_t length = std::min (chunkSize, numSamples - start);

        // While every knob rests the controls are the same on every sample of the chunk.
        const bool resting = std::none_of (smoothers.begin(), smoothers.end(), [] (const auto& s) { return s.isSmoothing(); });
        chunkControlsMove = ! resting;

        for (size_t i = 0; i < (resting ? 1 : length); ++i)
        {
            advanceControls();
            chunkControls[i] = controls;
        }

        // A block without channels still advances the ramps above, so the knobs keep time.
        if (left == nullptr)
            continue;

        float* const x0 = left + start;

        if (right == nullptr)
        {
            processRunInInstructionSet (channels[0], x0, 0, length);
            continue;
        }

        float* const x1 = right + start;
        size_t parted = 0;

        if (channelsInLockstep)
        {
            // Finds the first differing sample. This must happen before channel 0 is processed, as
            // that overwrites its input.
            while (parted < length && sameSample (x0[parted], x1[parted]))
                ++parted;

            processRunInInstructionSet (channels[0], x0, 0, parted);
            std::copy (x0, x0 + parted, x1);

            if (parted == length)
                continue;

            // Copied only after channel 0 has run the shared part: if the inputs differ from
            // sample 100 on, channel 1 takes the state after sample 99, and both continue
            // separately at 100.
            channels[1] = channels[0];
            channelsInLockstep = false;
        }

        // When the channels had parted in an earlier chunk, parted is 0 and this covers the whole
        // chunk.
        processBothInInstructionSet (x0, x1, parted, length);
    }
}
} // namespace amp_dsp
