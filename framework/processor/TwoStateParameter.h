#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace amp_ui
{

/** A switch whose value is always one of its two states. JUCE's own keeps whatever a host sets
    (0.3 reads back 0.3 while the switch is off and the saved state holds off), so the host's
    value and the plug-in's part after a restore; this one reads back the state it took. */
class TwoStateParameter : public juce::AudioParameterBool
{
public:
    using juce::AudioParameterBool::AudioParameterBool;

    float getValue() const override;
};

} // namespace amp_ui
