/*
 * Joins the amplifier engine, its parameters, the editor content and the factory presets to the
 * shared processor base. The constructor registers the parameters through createParameterLayout
 * and then keeps pointers to their live values; updateEngineParameters reads those pointers and
 * passes the values to the engine in its own units. createPluginFilter is where the plug-in
 * wrapper gets its instance.
 */
#include "product/processor/VeskerAmpProcessor.h"

#include "framework/editor/AmpEditorBase.h"
#include "product/cabinets/StockCabinet.h"
#include "product/dsp/VeskerAmpEngine.h"
#include "product/editor/VeskerEditorContent.h"
#include "product/presets/VeskerFactoryPresets.h"
#include "product/processor/VeskerParameterIDs.h"

namespace
{
    using Engine = amp_dsp::VeskerAmpEngine;

    constexpr float knobToEngine = 0.1f;  // the knobs run 0 to 10, the engine 0 to 1
}

VeskerAmpProcessor::VeskerAmpProcessor()
    : amp_ui::AmpPluginProcessorBase ("Ostravel", createParameterLayout(), std::make_unique<amp_dsp::VeskerAmpEngine>(),
                                      amp_dsp::stockCabinetImpulse)
{
    // The base constructor has already built apvts from the layout, so the IDs can be looked up
    // here. An ID missing from the layout would give a null pointer, which updateEngineParameters
    // skips.
    channelParam = apvts.getRawParameterValue (VeskerParameterIDs::channel);
    gainParam = apvts.getRawParameterValue (VeskerParameterIDs::gain);
    bassParam = apvts.getRawParameterValue (VeskerParameterIDs::bass);
    trebleParam = apvts.getRawParameterValue (VeskerParameterIDs::treble);
    topCutParam = apvts.getRawParameterValue (VeskerParameterIDs::topCut);
    masterParam = apvts.getRawParameterValue (VeskerParameterIDs::master);
}

VeskerAmpProcessor::~VeskerAmpProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout VeskerAmpProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    const juce::NormalisableRange<float> knobRange { 0.0f, 10.0f, 0.05f };
    // The lambda refers to the local range, so it must not outlive this function.
    const auto knob = [&knobRange] (const char* id, const char* name, float defaultValue)
    {
        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name, knobRange, defaultValue);
    };

    // The final 1 is the default index, so a new instance starts on Dual Triode.
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { VeskerParameterIDs::channel, 1 }, "Channel",
                                                              juce::StringArray { "Pentode", "Dual Triode" }, 1),
                knob (VeskerParameterIDs::gain, "Gain / Volume", 5.5f),
                knob (VeskerParameterIDs::bass, "Bass", 5.0f),
                knob (VeskerParameterIDs::treble, "Treble", 6.0f),
                knob (VeskerParameterIDs::topCut, "Top Cut", 2.5f),
                knob (VeskerParameterIDs::master, "Master Volume", 6.2f));

    addSharedParameters (layout);
    return layout;
}

void VeskerAmpProcessor::updateEngineParameters()
{
    // Loads the atomic value and scales it: a Gain of 5.5 reaches the engine as 0.55. The channel
    // goes unscaled as its choice index, 0 or 1. Without a pointer or an engine nothing is sent.
    const auto send = [this] (unsigned index, const std::atomic<float>* parameter, float scale)
    {
        if (parameter != nullptr)
            if (auto* engine = getEngine())
                engine->setParameter (index, parameter->load() * scale);
    };

    send (Engine::Channel, channelParam, 1.0f);
    send (Engine::Gain, gainParam, knobToEngine);
    send (Engine::Bass, bassParam, knobToEngine);
    send (Engine::Treble, trebleParam, knobToEngine);
    send (Engine::TopCut, topCutParam, knobToEngine);
    send (Engine::Master, masterParam, knobToEngine);
}

std::vector<amp_ui::PresetImage> VeskerAmpProcessor::getFactoryPresets() const
{
    return VeskerFactoryPresets::images();
}

juce::AudioProcessorEditor* VeskerAmpProcessor::createEditor()
{
    const auto controls = VeskerEditorContent::controls();
    const auto theme = VeskerEditorContent::theme();
    const auto subtitle = VeskerEditorContent::subtitle();
    const auto title = VeskerEditorContent::title();
    // The caller takes ownership of the editor.
    return new amp_ui::AmpEditorBase (*this, title, subtitle, theme, controls);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VeskerAmpProcessor();
}
