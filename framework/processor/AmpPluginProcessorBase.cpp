#include "framework/processor/AmpPluginProcessorBase.h"

#include "framework/processor/ParameterIDs.h"

namespace amp_ui
{

namespace
{
    constexpr const char* stateType = "QUELLORN_STATE";

    // Parameters whose change needs work beyond the per-block read.
    constexpr const char* listenedParameters[] { ParameterIDs::irAStock, ParameterIDs::irBStock,
                                                 ParameterIDs::osFactor, ParameterIDs::osMode };

    juce::NormalisableRange<float> linearRange (float start, float end, float step)
    {
        return { start, end, step };
    }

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

AmpPluginProcessorBase::AmpPluginProcessorBase (const juce::String& name,
                                                juce::AudioProcessorValueTreeState::ParameterLayout layout,
                                                std::unique_ptr<amp_dsp::AmpEngine> engine)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, stateType, std::move (layout)),
      chain (std::move (engine)),
      displayName (name),
      aliveFlag (std::make_shared<std::atomic<bool>> (true))
{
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
    aliveFlag->store (false);

    for (auto* id : listenedParameters)
        apvts.removeParameterListener (id, this);

    aliveFlag.reset();
}

void AmpPluginProcessorBase::addSharedParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    const juce::StringArray stockCabinets { "1x12 Open Ceramic", "1x12 Open Alnico", "4x12 Closed Heavy" };

    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { ParameterIDs::inputGain, 1 }, "Input Gain",
                                                             linearRange (-24.0f, 24.0f, 0.1f), 0.0f, withLabel ("dB")),
                std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { ParameterIDs::gateThreshold, 1 }, "Noise Gate",
                                                             linearRange (-80.0f, -20.0f, 0.5f), -80.0f, withLabel ("dB")),
                std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParameterIDs::osFactor, 1 }, "Oversampling",
                                                              juce::StringArray { "2x", "4x", "8x" }, 1),
                std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParameterIDs::osMode, 1 }, "AA Filter",
                                                              juce::StringArray { "IIR (Min-Phase)", "Linear Phase" }, 0),
                std::make_unique<juce::AudioParameterBool> (juce::ParameterID { ParameterIDs::cabBypass, 1 }, "Cab Bypass", false),
                std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { ParameterIDs::irBlend, 1 }, "IR Blend",
                                                             linearRange (0.0f, 1.0f, 0.001f), 0.0f),
                std::make_unique<juce::AudioParameterBool> (juce::ParameterID { ParameterIDs::irPhaseInvert, 1 }, "IR B Phase Invert", false),
                std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParameterIDs::irAStock, 1 }, "IR A Stock Cab", stockCabinets, 1),
                std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParameterIDs::irBStock, 1 }, "IR B Stock Cab", stockCabinets, 0),
                std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { ParameterIDs::postHpf, 1 }, "Post HPF",
                                                             rangeCentredOn (40.0f, 200.0f, 0.5f, 90.0f), 80.0f, withLabel ("Hz")),
                std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { ParameterIDs::postLpf, 1 }, "Post LPF",
                                                             rangeCentredOn (3000.0f, 18000.0f, 10.0f, 8000.0f), 12000.0f, withLabel ("Hz")),
                std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { ParameterIDs::outputLevel, 1 }, "Output",
                                                             linearRange (-24.0f, 24.0f, 0.1f), 0.0f, withLabel ("dB")));
}

const juce::String AmpPluginProcessorBase::getName() const { return displayName; }

void AmpPluginProcessorBase::prepareToPlay (double, int)
{
    updateEngineParameters();
}

void AmpPluginProcessorBase::releaseResources() {}

void AmpPluginProcessorBase::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numInputs = getTotalNumInputChannels();
    const auto numOutputs = getTotalNumOutputChannels();

    if (numInputs == 1 && numOutputs == 2)
        buffer.copyFrom (1, 0, buffer, 0, 0, buffer.getNumSamples());
    else
        for (auto channel = numInputs; channel < numOutputs; ++channel)
            buffer.clear (channel, 0, buffer.getNumSamples());

    updateEngineParameters();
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

void AmpPluginProcessorBase::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto xml = apvts.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void AmpPluginProcessorBase::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto xml = getXmlFromBinary (data, sizeInBytes))
        if (xml->hasTagName (apvts.state.getType()))
            apvts.replaceState (juce::ValueTree::fromXml (*xml));
}

bool AmpPluginProcessorBase::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto isMonoOrStereo = [] (const juce::AudioChannelSet& set)
    {
        return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
    };

    if (! isMonoOrStereo (layouts.getMainOutputChannelSet()))
        return false;

    return isMonoOrStereo (layouts.getMainInputChannelSet());
}

void AmpPluginProcessorBase::parameterChanged (const juce::String&, float) {}

} // namespace amp_ui
