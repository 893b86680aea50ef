#pragma once

#include "framework/dsp/AmpEngine.h"
#include "framework/presets/PresetImage.h"
#include "framework/processor/EmbeddedImpulseCache.h"
#include "framework/processor/SignalChainState.h"

#include <clap-juce-extensions/clap-juce-extensions.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

namespace amp_ui
{

/** The audio processor every amplifier product derives from.

    It owns the shared parameters, the signal chain around the product's engine, the reaction to
    parameter changes and the saved state. A product supplies its name, its own parameters (first
    in the layout), its engine, its editor and the forwarding of its parameters to the engine.
*/
class AmpPluginProcessorBase : public juce::AudioProcessor,
                               public juce::AudioProcessorValueTreeState::Listener,
                               public clap_juce_extensions::clap_juce_audio_processor_capabilities
{
public:
    /** The layout must already hold the shared parameters (see addSharedParameters); the lookup
        gives the product's built-in cabinets, in the order of the stock-cabinet choices. */
    AmpPluginProcessorBase (const juce::String& name,
                            juce::AudioProcessorValueTreeState::ParameterLayout layout,
                            std::unique_ptr<amp_dsp::AmpEngine> engine,
                            amp_dsp::StockImpulseLookup stockImpulses);
    ~AmpPluginProcessorBase() override;

    /** Appends the twelve shared parameters; a product calls this after adding its own. */
    static void addSharedParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);

    /** The type of the saved state's root element, which presets of the product carry too. */
    static juce::Identifier getStateType();

    /** The texts of the stock-cabinet choices, in the order of the product's stock indices. */
    static juce::StringArray stockCabinetChoices();

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Passes the product's own parameters to its engine; runs on the audio thread, so it must
        not allocate, lock or wait. */
    virtual void updateEngineParameters() = 0;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Loads the slot's stock cabinet choice even when the parameter did not change, as when a
        user picks the stock cabinet the box showed before a user file was loaded. Nothing
        happens while the slot plays its stock cabinet. */
    void applyStockChoice (amp_dsp::DualIRLoader::Slot slot);

    /** The product's built-in presets, in the order a user meets them; none by default. They
        reach hosts as preset files, so the program list stays the one "Default" program. */
    virtual std::vector<PresetImage> getFactoryPresets() const;

    /** CLAP hosts load the built-in presets their preset browser found (framework/clap), by name. */
    bool supportsPresetLoad() const noexcept override { return true; }
    bool presetLoadFromLocation (uint32_t locationKind, const char* location, const char* loadKey) noexcept override;

    /** The cabinet section, for the editor's file chooser and status lines. */
    amp_dsp::DualIRLoader& getIrLoader() noexcept { return chain.irLoader; }

    /** The rounded latency of the oversampling configuration in use. */
    int currentLatencySamples() const noexcept { return chain.oversampledSection.currentLatencySamples(); }

    juce::AudioProcessorValueTreeState apvts;

protected:
    amp_dsp::AmpEngine* getEngine() const noexcept { return chain.engine.get(); }

private:
    void refreshParameters() noexcept;
    /** After the tree took a restored state: every parameter holds the tree's value. */
    void applyRestoredValues();
    void postLatencyUpdate();
    /** A mono input on a stereo output: channel 0 through the cabinets into both channels, then
        the post stage on one channel or, while the two differ, on both. */
    void processCabinetsAndPostStageFromMono (juce::AudioBuffer<float>& buffer) noexcept;

    SignalChainState chain;
    EmbeddedImpulseCache embeddedImpulses;
    juce::String displayName;
    std::shared_ptr<std::atomic<bool>> aliveFlag;

public:
    /** The engine's meter after the last block, written by the audio thread for the editor
        (relaxed loads and stores: a value one block old is good enough). */
    std::atomic<float> engineMeter { 0.0f };

private:
    std::atomic<float>* inputGainParam = nullptr;
    std::atomic<float>* gateThresholdParam = nullptr;
    std::atomic<float>* osFactorParam = nullptr;
    std::atomic<float>* osModeParam = nullptr;
    std::atomic<float>* cabBypassParam = nullptr;
    std::atomic<float>* irBlendParam = nullptr;
    std::atomic<float>* irPhaseInvertParam = nullptr;
    std::atomic<float>* irAStockParam = nullptr;
    std::atomic<float>* irBStockParam = nullptr;
    std::atomic<float>* postHpfParam = nullptr;
    std::atomic<float>* postLpfParam = nullptr;
    std::atomic<float>* outputLevelParam = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmpPluginProcessorBase)
};

} // namespace amp_ui
