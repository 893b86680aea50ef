/*
 * Declares the processor that supplies the base with the amplifier's parameters, presets and
 * editor.
 */
#pragma once

#include "framework/processor/AmpPluginProcessorBase.h"

/** The Ostravel product: one EL84 amplifier plugged into the shared processor base. */
class VeskerAmpProcessor : public amp_ui::AmpPluginProcessorBase
{
public:
    VeskerAmpProcessor();
    ~VeskerAmpProcessor() override;

    juce::AudioProcessorEditor* createEditor() override;
    void updateEngineParameters() override;
    std::vector<amp_ui::PresetImage> getFactoryPresets() const override;

    /* Static because the constructor calls it for a base argument, before the object exists. */
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

private:
    /* Live values owned by apvts, set once in the constructor; null would mean an unknown ID. */
    std::atomic<float>* channelParam = nullptr;
    std::atomic<float>* gainParam = nullptr;
    std::atomic<float>* bassParam = nullptr;
    std::atomic<float>* trebleParam = nullptr;
    std::atomic<float>* topCutParam = nullptr;
    std::atomic<float>* masterParam = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeskerAmpProcessor)
};
