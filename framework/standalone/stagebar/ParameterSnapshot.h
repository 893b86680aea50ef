#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace amp_ui
{

/** The values of all of a processor's parameters at one moment, normalised, in the processor's
    parameter order: what the A/B compare keeps and what a preset's controls are compared with. */
struct ParameterSnapshot
{
    std::vector<float> values;

    static ParameterSnapshot of (const juce::AudioProcessor& processor);

    /** The values a parameter tree in the state format holds (PARAM children with "id" and a
        plain "value"); a parameter the tree does not name keeps its present value. */
    static ParameterSnapshot fromStateTree (const juce::ValueTree& tree, const juce::AudioProcessor& processor);

    /** Moves each parameter whose value differs, notifying the host as a host's own change would. */
    void applyTo (juce::AudioProcessor& processor) const;

    /** Equal to within the precision the parameters store. */
    bool matches (const ParameterSnapshot& other) const;
};

} // namespace amp_ui
