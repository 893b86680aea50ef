#pragma once

#include "framework/editor/AmpTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace amp_ui
{

/** The editor's control colours, its own rotary knob and an unmarked resizing corner (the cursor
    shows it, and nothing is drawn over the face); everything else is LookAndFeel_V4's. */
class AmpLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit AmpLookAndFeel (const AmpTheme& theme);
    ~AmpLookAndFeel() override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
    void drawCornerResizer (juce::Graphics&, int, int, bool, bool) override {}

private:
    const AmpTheme theme;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmpLookAndFeel)
};

} // namespace amp_ui
