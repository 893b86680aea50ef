/*
 * Turns a controller value into a normalised parameter value, toggling two-step parameters and
 * scaling the rest.
 */
#include "framework/standalone/midi/ControllerMapping.h"

namespace amp_ui
{

namespace
{
    constexpr int switchPressedFrom = 64;
    constexpr float highestControllerValue = 127.0f;
}

bool ControllerMapping::isSwitch (const juce::RangedAudioParameter& parameter)
{
    return parameter.getNumSteps() == 2;
}

void ControllerMapping::apply (juce::RangedAudioParameter& parameter, int controllerValue)
{
    if (isSwitch (parameter))
    {
        // With the switch at 0, the values 127, 0, 127 set it to 1, leave it, then set it back to
        // 0.
        if (controllerValue >= switchPressedFrom)
            parameter.setValueNotifyingHost (parameter.getValue() < 0.5f ? 1.0f : 0.0f);
        return;
    }

    parameter.setValueNotifyingHost (juce::jlimit (0, 127, controllerValue) / highestControllerValue);
}

} // namespace amp_ui
