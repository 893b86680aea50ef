#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace ostravel_cli
{

/** How the tool names and shows a parameter: its kind and its values in the parameter's own units. */
struct ParameterText
{
    enum class Kind { floating, choice, toggle };

    static Kind kindOf (const juce::RangedAudioParameter& parameter);
    static const char* kindName (Kind kind);

    /** Decimal text to a float's own precision (seven significant digits), so 6.2 shows as 6.2
        even after the parameter's range has snapped it to the float nearest a step. */
    static juce::String number (float value);
};

} // namespace ostravel_cli
