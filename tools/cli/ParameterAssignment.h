#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace amp_ui { class AmpPluginProcessorBase; }

namespace ostravel_cli
{

/** One `--set ID=VALUE`, with VALUE in the parameter's own units: a number for a float, an index
    or the exact choice text for a choice, 0/1/on/off for a switch. */
class ParameterAssignment
{
public:
    /** Reads "ID=VALUE" against the processor's parameters; the result tells what is wrong. */
    static juce::Result parse (const juce::String& text, juce::AudioProcessor& processor, ParameterAssignment& result);

    /** Sets the parameter, notifying the processor as a host would; a stock cabinet named for a
        slot that plays a user file replaces the file even when the parameter keeps its value. */
    void apply() const;

    /** Parses and applies each text in order, stopping at the first that is wrong. */
    static juce::Result applyAll (const juce::StringArray& texts, juce::AudioProcessor& processor);

private:
    juce::RangedAudioParameter* parameter = nullptr;
    amp_ui::AmpPluginProcessorBase* processor = nullptr;
    float plainValue = 0.0f;
};

} // namespace ostravel_cli
