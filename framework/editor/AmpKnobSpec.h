#pragma once

#include <juce_core/juce_core.h>

namespace amp_ui
{

/** One of a product's own controls in the editor's amplifier panel. With both flags false it is
    a rotary knob; isChoice only counts when isToggle is false. */
struct AmpKnobSpec
{
    juce::String parameterID;
    juce::String label;  // caption, or the button text of a toggle
    bool isToggle = false;
    bool isChoice = false;
};

} // namespace amp_ui
