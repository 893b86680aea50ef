#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace amp_ui
{

/** How a controller value (0 .. 127) moves a parameter. A switch, any parameter with two
    positions (an on/off switch or a choice of two), toggles at each value of 64 or more, as a
    foot switch sends when pressed, and ignores lower values; every other parameter follows the
    value across its whole range. */
struct ControllerMapping
{
    static bool isSwitch (const juce::RangedAudioParameter& parameter);

    static void apply (juce::RangedAudioParameter& parameter, int controllerValue);
};

} // namespace amp_ui
