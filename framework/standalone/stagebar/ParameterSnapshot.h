#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace amp_ui
{

/** The values of all of a processor's parameters at one moment, normalised, in the processor's
    parameter order: what the A/B compare keeps, and the two sides of an undo step that changed
    several controls at once. */
struct ParameterSnapshot
{
    std::vector<float> values;

    static ParameterSnapshot of (const juce::AudioProcessor& processor);

    /** Moves each parameter whose value differs, notifying the host as a host's own change would. */
    void applyTo (juce::AudioProcessor& processor) const;

    /** Equal to within the precision the parameters store. */
    bool matches (const ParameterSnapshot& other) const;
};

} // namespace amp_ui
