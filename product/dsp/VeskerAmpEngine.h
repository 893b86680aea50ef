#pragma once

#include "framework/dsp/AmpEngine.h"
#include "framework/dsp/InstructionSet.h"
#include "framework/dsp/wdf/WdfPassiveToneStack.h"
#include "framework/dsp/wdf/WdfPowerStage.h"
#include "framework/dsp/wdf/WdfRcHighPass.h"
#include "framework/dsp/wdf/WdfRcLowPass.h"
#include "framework/dsp/wdf/WdfValveStage.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <type_traits>

namespace amp_dsp
{
/** The EL84 amplifier: input drive, a pentode or dual-triode preamp cross-faded by the channel
    switch, the passive tone stack, master gain, top cut, the zero-feedback power stage with supply
    sag and a 12 Hz DC blocker, all per sample in double precision at the oversampled rate. */
class VeskerAmpEngine final : public AmpEngine
{
public:
    enum ParamIndex : unsigned
    {
        Channel = 0, // 0 pentode, 1 dual triode
        Gain,
        Bass,
        Treble,
        TopCut,
        Master,
        NumParams
    };

    VeskerAmpEngine();

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void setParameter (unsigned index, float value) override;
    void process (juce::dsp::AudioBlock<float>& block) override;
    /** Channel 0's supply-sag meter in dB: 0 with no sag, never below 20 log10 (0.55). */
    float getMeterValue() const override;
    const char* getName() const override;

    /** The circuits run in the widest instruction set this CPU runs, unless told otherwise here;
        a set the CPU does not run is ignored. */
    void useInstructionSet (InstructionSet set) noexcept;
    InstructionSet getInstructionSet() const noexcept { return instructionSet; }

    /** The last clamped value given to a parameter (0 for an index out of range). */
    float getRawParameter (unsigned index) const noexcept;
    double getSampleRate() const noexcept { return sampleRate; }

    /** Control laws from the smoothed knob values (0 to 1). */
    static double driveForGain (double gain) noexcept;
    static double masterGainFor (double master) noexcept;
    static double topCutHzFor (double topCut, double engineRate) noexcept;

    /** The product's circuit configurations. */
    static wdf::WdfValveStage::Params pentodeStageParams() noexcept;
    static wdf::WdfValveStage::Params firstTriodeParams() noexcept;
    static wdf::WdfValveStage::Params secondTriodeParams() noexcept;
    static wdf::WdfPassiveToneStack::Params toneStackParams() noexcept;
    static wdf::WdfPowerStage::Params powerStageParams() noexcept;

private:
    struct ChannelCircuit
    {
        wdf::WdfValveStage pentode;
        wdf::WdfValveStage firstTriode;
        wdf::WdfValveStage secondTriode;
        wdf::WdfPassiveToneStack toneStack;
        wdf::WdfRcLowPass topCut { 100000.0, 4.7e-9 };
        wdf::WdfPowerStage powerStage;
        wdf::WdfRcHighPass dcBlocker { 22.0e-9, 1.0e6 };

        // The controls last handed to the tone stack and the top cut; their setters run again only
        // when one of these moves. NaN forces the next sample to hand them over.
        double appliedBass = 0.0;
        double appliedTreble = 0.0;
        double appliedTopCutHz = 0.0;
    };

    /** Per-sample control values, shared by both channels. */
    struct Controls
    {
        double drive = 0.0;
        double masterGain = 0.0;
        double topCutHz = 0.0;
        double bass = 0.0;
        double treble = 0.0;
        double channelMix = 0.0; // 0 pentode to 1 dual triode
    };

    /** Samples are taken in chunks of this many: the controls for a chunk first, then the stages
        over the whole chunk, each on successive samples in one loop (processOnePreamp), or stage
        by stage in signal order during a channel switch. A stage needs only its own past and the
        previous stage's present, so this computes exactly what sample after sample would, while
        the processor overlaps the stages' serial chains. */
    static constexpr size_t chunkSize = 256;

    void advanceControls() noexcept;
    /** The controls of sample i of the chunk: while the knobs rest, its first controls hold for all of it. */
    const Controls& controlsAt (size_t i) const noexcept { return chunkControls[chunkControlsMove ? i : 0]; }
    /** Gives the tone stack and the top cut the controls of one sample, where they moved. */
    static void handOverToneControls (ChannelCircuit& circuit, const Controls& c) noexcept;
    void forgetControlInputs() noexcept;
    /** Runs samples [from, to) of the current chunk through one channel's circuit, in place. */
    [[gnu::always_inline]] void processRun (ChannelCircuit& circuit, float* data, size_t from, size_t to) noexcept;
    /** processRun built for the chosen instruction set. */
    void processRunInInstructionSet (ChannelCircuit& circuit, float* data, size_t from, size_t to) noexcept;
    /** The circuits one run steps, and the samples each writes: one channel's for double, both
        channels' as the two lanes of kit::Lanes. */
    template <typename Value>
    struct Circuits
    {
        static constexpr size_t numLanes = std::is_same_v<Value, double> ? 1 : 2;
        std::array<ChannelCircuit*, numLanes> circuit;
        std::array<float*, numLanes> data;
    };

    /** processRun while only one preamp runs: the pentode, or the two triodes in a row. */
    template <bool dualTriode, typename Value>
    [[gnu::always_inline]] void processOnePreamp (const Circuits<Value>& circuits, const Value* drive, size_t from, size_t to) noexcept;
    /** Both channels' samples [from, to) in one run, as two lanes, where the controls allow it;
        false where they do not, having done nothing. */
    [[gnu::always_inline]] bool processBothInLanes (float* left, float* right, size_t from, size_t to) noexcept;
    /** Both channels' samples [from, to), in lanes where they can be, built for the chosen
        instruction set. */
    void processBothInInstructionSet (float* left, float* right, size_t from, size_t to) noexcept;
    /** The tone stack and the top cut (toneStack and topCut, one sample of each) for one sample of
        each preamp's signal, mixed as the channel control says; a preamp the mix leaves out is not
        read. */
    template <typename Value, typename ToneStack, typename TopCutFilter>
    [[gnu::always_inline]] static Value toneAndTopCut (const Controls& c, Value pentode, Value triode, ToneStack&& toneStack,
                                                      TopCutFilter&& topCut) noexcept;

    double sampleRate = 48000.0;
    InstructionSet instructionSet = InstructionSet::x86_64;
    std::array<ChannelCircuit, 2> channels;
    std::array<float, NumParams> rawParams { 1.0f, 0.55f, 0.5f, 0.6f, 0.25f, 0.6f };
    std::array<juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>, NumParams> smoothers;

    Controls controls;
    std::array<Controls, chunkSize> chunkControls; // per sample of the chunk; only the first while the knobs rest
    bool chunkControlsMove = true; // false while every knob rests over the current chunk
    // The smoothed values the costly control laws were last computed from; while a smoother rests
    // they are not computed again.
    float lastGain = 0.0f;
    float lastMaster = 0.0f;
    float lastTopCut = 0.0f;

    // True while channel 1 has received exactly what channel 0 received (a mono source on a stereo
    // bus): then only channel 0 runs, and channel 1 takes a copy of its state when the two part.
    bool channelsInLockstep = true;

    JUCE_DECLARE_NON_COPYABLE (VeskerAmpEngine)
};
} // namespace amp_dsp
