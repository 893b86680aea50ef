/*
 * Runs the host's audio through the input stage, the oversampled section, the cabinets and the
 * post stage, in place in the host's buffer. Most parameters are read from their atomics at the
 * start of a block and pushed into the stages; the stock cabinets and the latency instead follow
 * parameterChanged. The stages must be prepared before a block is processed, because the channel
 * layout recorded there decides which path a mono input takes. Saving and restoring combine the
 * parameter tree with the cabinet slots' file paths and audio, and the slots are restored after
 * the parameters.
 */
#include "framework/processor/AmpPluginProcessorBase.h"

#include "framework/presets/PresetLibrary.h"
#include "framework/processor/ParameterIDs.h"
#include "framework/processor/SavedState.h"
#include "framework/processor/TwoStateParameter.h"

namespace amp_ui
{

namespace
{
    // The parameter tree is created with this type and the preset library receives it too, so
    // changing it changes the root of each state saved from then on.
    constexpr const char* stateType = "QUELLORN_STATE";

    // Parameters whose change needs work beyond the per-block read.
    constexpr const char* listenedParameters[] { ParameterIDs::irAStock, ParameterIDs::irBStock,
                                                 ParameterIDs::osFactor, ParameterIDs::osMode };

    juce::NormalisableRange<float> linearRange (float start, float end, float step)
    {
        return { start, end, step };
    }

    // The skew puts the centre value at the middle of the control's travel: for 40 to 200 Hz
    // centred on 90, position 0.5 gives 90 Hz, where a linear range would give 120.
    juce::NormalisableRange<float> rangeCentredOn (float start, float end, float step, float centre)
    {
        juce::NormalisableRange<float> range { start, end, step };
        range.setSkewForCentre (centre);
        return range;
    }

    juce::AudioParameterFloatAttributes withLabel (const char* label)
    {
        return juce::AudioParameterFloatAttributes().withLabel (label);
    }
}

// The tree is declared before the chain in the class, so the parameters exist by the time the
// chain takes over the engine.
AmpPluginProcessorBase::AmpPluginProcessorBase (const juce::String& name,
                                                juce::AudioProcessorValueTreeState::ParameterLayout layout,
                                                std::unique_ptr<amp_dsp::AmpEngine> engine,
                                                amp_dsp::StockImpulseLookup stockImpulses)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, getStateType(), std::move (layout)),
      chain (std::move (engine), stockImpulses),
      displayName (name),
      aliveFlag (std::make_shared<std::atomic<bool>> (true))
{
    // The pointers are looked up once, so the audio thread needs no search by name. An ID that the
    // layout lacks gives a null pointer, which is why later reads test for it.
    inputGainParam = apvts.getRawParameterValue (ParameterIDs::inputGain);
    gateThresholdParam = apvts.getRawParameterValue (ParameterIDs::gateThreshold);
    osFactorParam = apvts.getRawParameterValue (ParameterIDs::osFactor);
    osModeParam = apvts.getRawParameterValue (ParameterIDs::osMode);
    cabBypassParam = apvts.getRawParameterValue (ParameterIDs::cabBypass);
    irBlendParam = apvts.getRawParameterValue (ParameterIDs::irBlend);
    irPhaseInvertParam = apvts.getRawParameterValue (ParameterIDs::irPhaseInvert);
    irAStockParam = apvts.getRawParameterValue (ParameterIDs::irAStock);
    irBStockParam = apvts.getRawParameterValue (ParameterIDs::irBStock);
    postHpfParam = apvts.getRawParameterValue (ParameterIDs::postHpf);
    postLpfParam = apvts.getRawParameterValue (ParameterIDs::postLpf);
    outputLevelParam = apvts.getRawParameterValue (ParameterIDs::outputLevel);

    for (auto* id : listenedParameters)
        apvts.addParameterListener (id, this);
}

AmpPluginProcessorBase::~AmpPluginProcessorBase()
{
    // A latency message may still be queued with its own copy of the flag. Clearing the flag first
    // makes that message return without touching this object.
    aliveFlag->store (false);

    for (auto* id : listenedParameters)
        apvts.removeParameterListener (id, this);

    // This drops only the processor's share. The flag itself lives on until the last queued
    // message holding a copy is gone.
    aliveFlag.reset();
}

// The order of the calls is the order in which hosts list these parameters, and the 1 in each ID
// is the version hint JUCE asks for. A choice's default is an index: oversampling starts at 4x,
// slot A at the second cabinet and slot B at the first. The gate's default is the bottom of its
// range.
void AmpPluginProcessorBase::addSharedParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    const auto stockCabinets = stockCabinetChoices();

    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { ParameterIDs::inputGain, 1 }, "Input Gain",
                                                             linearRange (-24.0f, 24.0f, 0.1f), 0.0f, withLabel ("dB")),
                std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { ParameterIDs::gateThreshold, 1 }, "Noise Gate",
                                                             linearRange (-80.0f, -20.0f, 0.5f), -80.0f, withLabel ("dB")),
                std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParameterIDs::osFactor, 1 }, "Oversampling",
                                                              juce::StringArray { "2x", "4x", "8x" }, 1),
                std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParameterIDs::osMode, 1 }, "AA Filter",
                                                              juce::StringArray { "IIR (Min-Phase)", "Linear Phase" }, 0),
                std::make_unique<TwoStateParameter> (juce::ParameterID { ParameterIDs::cabBypass, 1 }, "Cab Bypass", false),
                std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { ParameterIDs::irBlend, 1 }, "IR Blend",
                                                             linearRange (0.0f, 1.0f, 0.001f), 0.0f),
                std::make_unique<TwoStateParameter> (juce::ParameterID { ParameterIDs::irPhaseInvert, 1 }, "IR B Phase Invert", false),
                std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParameterIDs::irAStock, 1 }, "IR A Stock Cab", stockCabinets, 1),
                std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParameterIDs::irBStock, 1 }, "IR B Stock Cab", stockCabinets, 0),
                std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { ParameterIDs::postHpf, 1 }, "Post HPF",
                                                             rangeCentredOn (40.0f, 200.0f, 0.5f, 90.0f), 80.0f, withLabel ("Hz")),
                std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { ParameterIDs::postLpf, 1 }, "Post LPF",
                                                             rangeCentredOn (3000.0f, 18000.0f, 10.0f, 8000.0f), 12000.0f, withLabel ("Hz")),
                std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { ParameterIDs::outputLevel, 1 }, "Output",
                                                             linearRange (-24.0f, 24.0f, 0.1f), 0.0f, withLabel ("dB")));
}

juce::StringArray AmpPluginProcessorBase::stockCabinetChoices()
{
    // The position in this list is the stock index handed to the loader. Hosts see a choice as a
    // value from 0 to 1, so index 1 of three is 0.5; adding an entry shifts what recorded
    // automation selects.
    return { "1x12 Open Ceramic", "1x12 Open Alnico", "4x12 Closed Heavy" };
}

const juce::String AmpPluginProcessorBase::getName() const { return displayName; }

// Called when preparing and at the start of each block, so it only loads atomics and hands the
// values on. The stock choices are left out because parameterChanged passes them to the loader
// when they change.
void AmpPluginProcessorBase::refreshParameters() noexcept
{
    // A parameter missing from the layout is skipped, and its stage keeps the value it had.
    const auto read = [] (const std::atomic<float>* parameter, auto&& use)
    {
        if (parameter != nullptr)
            use (parameter->load());
    };

    read (inputGainParam, [this] (float v) { chain.inputStage.setGainDecibels (v); });
    read (gateThresholdParam, [this] (float v) { chain.inputStage.setGateThresholdDecibels (v); });

    // Factor and mode form one configuration, so they are requested together and only when both
    // exist. The values passed are choice indices, so 1 means 4x and not a factor of one.
    if (osFactorParam != nullptr && osModeParam != nullptr)
        chain.oversampledSection.request ((int) osFactorParam->load(), (int) osModeParam->load());

    // The tree holds two-state parameters as floats, so 0.5 is the dividing line between off and
    // on.
    read (cabBypassParam, [this] (float v) { chain.irLoader.setBypass (v >= 0.5f); });
    read (irBlendParam, [this] (float v) { chain.irLoader.setBlend (v); });
    read (irPhaseInvertParam, [this] (float v) { chain.irLoader.setPhaseInvert (v >= 0.5f); });
    read (postHpfParam, [this] (float v) { chain.postStage.setHighPassHz (v); });
    read (postLpfParam, [this] (float v) { chain.postStage.setLowPassHz (v); });
    read (outputLevelParam, [this] (float v) { chain.postStage.setOutputDecibels (v); });
}

// Fixes the sample rate, block size and channel counts the stages work with, and records the
// layout that processBlock checks later. It must run again when any of them changes.
void AmpPluginProcessorBase::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // A rate of 1000 Hz or less, zero included, is replaced by 48000, which keeps the coefficients
    // and ramp lengths computed from it meaningful.
    const auto rate = sampleRate > 1000.0 ? sampleRate : 48000.0;
    // Hosts may announce tiny blocks or none; the stages are prepared for at least 64 samples.
    const auto maximumBlock = (juce::uint32) juce::jmax (maximumExpectedSamplesPerBlock, 64);
    const auto monoToStereo = getTotalNumInputChannels() == 1 && getTotalNumOutputChannels() == 2;
    // With mono in and stereo out, the stages up to the cabinets get one channel and the post
    // stage gets two. In other layouts they share the output's count, held between 1 and 2.
    const auto channels = monoToStereo ? 1u : (juce::uint32) juce::jlimit (1, 2, getTotalNumOutputChannels());
    const juce::dsp::ProcessSpec spec { rate, maximumBlock, channels };
    chain.preparedChannels = channels;
    chain.preparedMonoToStereo = monoToStereo;

    // The settings go in before the stages are prepared, so preparation finds the parameters'
    // current values in place.
    refreshParameters();
    updateEngineParameters();

    chain.inputStage.prepare (rate);
    chain.oversampledSection.prepare (spec);
    chain.irLoader.prepare (spec);
    // A mono input gives two different channels from the cabinets on while a stereo response plays.
    chain.postStage.prepare ({ rate, maximumBlock, monoToStereo ? 2u : channels });
    // The post filters' slowest memory, the 12 Hz subsonic filter's, falls by 230 dB in 0.5 s.
    chain.stereoHoldSamples = (int) (rate * 0.5);
    // No stereo response has played yet, so a mono input starts on the one-channel path. The hold
    // set above is 24000 samples at 48 kHz.
    chain.stereoHoldRemaining = 0;

    // The latency is read after the oversampled section has been prepared, since it belongs to the
    // configuration now in use.
    setLatencySamples (currentLatencySamples());
}

// Clears what the stages and the engine remember, so that a restart does not begin with the tail
// of the earlier sound. The settings recorded by prepareToPlay stay.
void AmpPluginProcessorBase::releaseResources()
{
    chain.inputStage.reset();
    chain.oversampledSection.reset();

    if (auto* engine = getEngine())
        engine->reset();

    chain.irLoader.reset();
    chain.postStage.reset();
}

void AmpPluginProcessorBase::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Decaying filters and tails run into denormal numbers, which are very slow on many
    // processors; they are flushed to zero until this method returns.
    juce::ScopedNoDenormals noDenormals;

    const auto numInputs = getTotalNumInputChannels();
    // The buffer may hold fewer channels than the bus announces, so the smaller count decides.
    const auto numOutputs = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());
    const auto numSamples = buffer.getNumSamples();

    // A mono input on a stereo output makes two identical channels, and every stage treats
    // identical channels identically: the chain runs on channel 0 alone and channel 1 takes its
    // copy at the end, which gives the same output for half the work. Only a stereo response
    // makes the channels differ: from the cabinets on, both then run.
    const bool monoToStereo = numInputs == 1 && numOutputs == 2;

    // Outputs without a matching input hold undefined data on entry. The mono-to-stereo case needs
    // no clearing, because channel 1 is overwritten further down.
    if (! monoToStereo)
        for (auto channel = numInputs; channel < numOutputs; ++channel)
            buffer.clear (channel, 0, numSamples);

    // Both calls come before any stage runs, so the whole block is processed with one set of
    // values.
    refreshParameters();
    updateEngineParameters();

    // Never more channels than the stages were prepared for, whatever a host sends.
    const auto workingChannels = juce::jmin (monoToStereo ? (size_t) 1 : (size_t) juce::jmin (numOutputs, 2),
                                             (size_t) chain.preparedChannels);
    // The block only points into the host's buffer, so each stage overwrites what the one before
    // it left there.
    juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), workingChannels, (size_t) numSamples);

    chain.inputStage.process (block);
    chain.oversampledSection.process (block);

    // The two-channel path needs a post stage prepared for two channels. If the layout was a
    // different one when preparing, the chain stays on the prepared channels and channel 1
    // receives a copy.
    if (monoToStereo && chain.preparedMonoToStereo)
    {
        processCabinetsAndPostStageFromMono (buffer);
    }
    else
    {
        chain.irLoader.process (block);
        chain.postStage.process (block);

        if (monoToStereo)
            buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);
    }

    const auto* engine = getEngine();
    // Read after the engine has run, so the meter belongs to this block; without an engine it
    // shows 0.
    engineMeter.store (engine != nullptr ? engine->getMeterValue() : 0.0f, std::memory_order_relaxed);
}

// Channel 1 is computed only while it can differ from channel 0. The post stage's second channel
// therefore stands still for long stretches, and its memory has to be brought up to date before it
// runs again.
void AmpPluginProcessorBase::processCabinetsAndPostStageFromMono (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    juce::dsp::AudioBlock<float> both (buffer.getArrayOfWritePointers(), 2, (size_t) numSamples);
    const auto stereoResponse = chain.irLoader.processMonoInput (both);

    // A positive count means the second channel's filters ran in the last block. With a hold of
    // 24000 samples and blocks of 512, the count reaches 0 in the 47th block after the stereo
    // response ends, and the block after that runs on one channel.
    const auto wasStereo = chain.stereoHoldRemaining > 0;

    // Both channels are identical here and the filters hold no difference, so one channel is
    // processed and copied.
    if (! stereoResponse && ! wasStereo)
    {
        auto first = both.getSingleChannelBlock (0);
        chain.postStage.process (first);
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);
        return;
    }

    // The second channel's filters have been idle, so they take over the first channel's memory.
    // Without this they would start from old values and could click. It has to happen before the
    // post stage processes both channels.
    if (! wasStereo)
        chain.postStage.copyFirstChannelToSecond();

    // During the hold the response is no longer stereo, so both channels get the same input and
    // only the filters' memory still differs.
    if (! stereoResponse)
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);

    chain.postStage.process (both);

    // After the last stereo response both channels run on until the post filters have forgotten
    // the difference, so that going back to one channel cannot be heard.
    chain.stereoHoldRemaining = stereoResponse ? chain.stereoHoldSamples : juce::jmax (0, chain.stereoHoldRemaining - numSamples);
}

double AmpPluginProcessorBase::getTailLengthSeconds() const { return 2.5; }
bool AmpPluginProcessorBase::acceptsMidi() const { return false; }
bool AmpPluginProcessorBase::producesMidi() const { return false; }
bool AmpPluginProcessorBase::hasEditor() const { return true; }
int AmpPluginProcessorBase::getNumPrograms() { return 1; }
int AmpPluginProcessorBase::getCurrentProgram() { return 0; }
void AmpPluginProcessorBase::setCurrentProgram (int) {}
const juce::String AmpPluginProcessorBase::getProgramName (int) { return "Default"; }
void AmpPluginProcessorBase::changeProgramName (int, const juce::String&) {}

std::vector<PresetImage> AmpPluginProcessorBase::getFactoryPresets() const
{
    return {};
}

juce::Identifier AmpPluginProcessorBase::getStateType()
{
    return stateType;
}

// Only the plug-in's own built-in presets can be loaded, found by the name in the load key. Any
// other kind of location gives index -1 and ends in the same error report as an unknown name. The
// host gets the reason through the report and the outcome through the return value.
bool AmpPluginProcessorBase::presetLoadFromLocation (uint32_t locationKind, const char* location, const char* loadKey) noexcept
{
    const PresetLibrary library (getFactoryPresets(), {}, getStateType());
    // A null key becomes an empty name, so the lookup and the message always have a string to work
    // with.
    const auto name = juce::String::fromUTF8 (loadKey != nullptr ? loadKey : "");
    const auto index = locationKind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN ? library.indexOf (name) : -1;
    const auto loaded = index >= 0 ? library.apply (library.getPresets()[(size_t) index], *this)
                                   : juce::Result::fail ("There is no built-in preset named " + name.quoted() + ".");

    if (loaded.failed())
        reportPresetLoadError (locationKind, location, loadKey, 0, loaded.getErrorMessage());

    return loaded.wasOk();
}

// The paths and the audio are added to a copy, so the live tree does not change by being saved.
void AmpPluginProcessorBase::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();

    for (const auto slot : { amp_dsp::DualIRLoader::A, amp_dsp::DualIRLoader::B })
    {
        // The path is written for both slots; it is empty for a stock cabinet, which is how
        // restoring tells the two cases apart.
        state.setProperty (SavedState::pathProperty (slot), chain.irLoader.getFilePath (slot), nullptr);

        // Audio that cannot be carried gives an invalid element, and the state then holds the path
        // alone.
        if (auto audio = embeddedImpulses.elementFor (slot, chain.irLoader.getFileAudio (slot)); audio.isValid())
            state.appendChild (audio, nullptr);
    }

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

// The order matters: the tree first, then the parameters, then the slots. Setting a stock
// parameter can call setStock through parameterChanged, which would replace a user file if the
// files had been restored earlier.
void AmpPluginProcessorBase::setStateInformation (const void* data, int sizeInBytes)
{
    auto restored = SavedState::read (data, sizeInBytes, apvts);
    // Data that cannot be read ends the restore here, before the tree, the parameters and the
    // slots are touched.
    if (! restored.tree.isValid())
        return;

    apvts.replaceState (restored.tree);
    applyRestoredValues();

    for (const auto slot : { amp_dsp::DualIRLoader::A, amp_dsp::DualIRLoader::B })
    {
        // These atomics already hold the restored values, because the parameters were set just
        // above.
        const auto* stockParam = slot == amp_dsp::DualIRLoader::B ? irBStockParam : irAStockParam;
        const auto stockIndex = stockParam != nullptr ? (int) stockParam->load() : 0;

        // A file is handed over with its path, its embedded audio and the slot's stock index.
        // Without a path the stock choice is loaded outright, because an unchanged parameter would
        // not have triggered parameterChanged.
        if (restored.path (slot).isNotEmpty())
            chain.irLoader.restoreFile (slot, restored.path (slot), restored.embeddedAudio (slot).audio, stockIndex);
        else if (stockParam != nullptr)
            chain.irLoader.setStock (slot, stockIndex);
    }
}

void AmpPluginProcessorBase::applyRestoredValues()
{
    // The tree hands a value on only when it differs from the one it last saw, and a host that
    // set a parameter without telling the tree, or set a two-state one between its two steps,
    // leaves that value stale: every parameter is set from the tree here, and the host told.
    for (auto* processorParameter : getParameters())
    {
        // Parameters without a value range cannot convert the tree's plain value and are passed
        // over.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processorParameter);
        if (parameter == nullptr)
            continue;

        const auto child = apvts.state.getChildWithProperty ("id", parameter->getParameterID());
        // A parameter that the state does not mention, for example one added since it was saved,
        // keeps its present value.
        if (! child.hasProperty ("value"))
            continue;

        // The tree stores plain values while the host works from 0 to 1: an input gain of 0 dB in
        // the range -24 to 24 becomes 0.5.
        const auto restored = parameter->convertTo0to1 ((float) (double) child.getProperty ("value"));
        // Telling the host only about real differences spares it needless change messages.
        if (! juce::exactlyEqual (parameter->getValue(), restored))
            parameter->setValueNotifyingHost (restored);
    }
}

void AmpPluginProcessorBase::applyStockChoice (amp_dsp::DualIRLoader::Slot slot)
{
    const auto* stockParam = slot == amp_dsp::DualIRLoader::B ? irBStockParam : irAStockParam;

    // A path is present only while a user file is loaded, so an empty one means there is nothing
    // to replace.
    if (stockParam != nullptr && chain.irLoader.getFilePath (slot).isNotEmpty())
        chain.irLoader.setStock (slot, (int) stockParam->load());
}

bool AmpPluginProcessorBase::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Input and output are tested separately, so mono into stereo is accepted as well as equal
    // counts. A disabled bus is neither mono nor stereo and is refused.
    const auto isMonoOrStereo = [] (const juce::AudioChannelSet& set)
    {
        return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
    };

    if (! isMonoOrStereo (layouts.getMainOutputChannelSet()))
        return false;

    return isMonoOrStereo (layouts.getMainInputChannelSet());
}

// Runs on whichever thread changed the parameter. For a choice the new value is the plain index,
// not the 0 to 1 position. A new stock choice also replaces a user file in that slot.
void AmpPluginProcessorBase::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID == ParameterIDs::irAStock)
        chain.irLoader.setStock (amp_dsp::DualIRLoader::A, (int) newValue);
    else if (parameterID == ParameterIDs::irBStock)
        chain.irLoader.setStock (amp_dsp::DualIRLoader::B, (int) newValue);
    else if (parameterID == ParameterIDs::osFactor || parameterID == ParameterIDs::osMode)
        postLatencyUpdate();
}

// A latency change makes the host react, so it is moved from the calling thread to the message
// thread.
void AmpPluginProcessorBase::postLatencyUpdate()
{
    // Without a message manager there is no queue to post to, and the report is left out.
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    // The lambda holds its own share of the flag next to the bare pointer, so the flag can still
    // be read after the processor is gone.
    juce::MessageManager::callAsync ([alive = aliveFlag, this]
    {
        if (! alive->load())
            return;

        // Report the configuration the audio thread takes up at its next block, so the host
        // never keeps a stale figure when this message arrives before that block.
        setLatencySamples (osFactorParam != nullptr && osModeParam != nullptr
                               ? chain.oversampledSection.latencySamplesFor ((int) osFactorParam->load(), (int) osModeParam->load())
                               : currentLatencySamples());
    });
}

} // namespace amp_ui
