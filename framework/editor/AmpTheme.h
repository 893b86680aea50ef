#pragma once

#include <juce_graphics/juce_graphics.h>

namespace amp_ui
{

/** A product's colours for the editor and its look and feel; each holder keeps its own copy. */
struct AmpTheme
{
    juce::Colour background;      // the whole editor
    juce::Colour ampPanel;        // amplifier panel fill
    juce::Colour ampPanelBorder;  // amplifier panel border
    juce::Colour spare1;          // carried for products, not drawn
    juce::Colour accent;          // lamp, sag meter, knob value arc, toggled-on buttons
    juce::Colour knobBody;        // knob cap
    juce::Colour knobTrim;        // knob track and rim
    juce::Colour knobPointer;     // knob pointer
    juce::Colour controlText;     // captions and values of the product's controls
    juce::Colour spare2;          // carried for products, not drawn
    juce::Colour cabinetPanel;    // cabinet panel fill
};

} // namespace amp_ui
