#pragma once

#include "framework/standalone/stagebar/MeterBallistics.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace amp_ui
{

/** One horizontal peak meter of the stage bar: a caption, the bar with its peak mark and a
    0 dBFS tick, and the clip light, which a click clears. */
class LevelMeter : public juce::Component,
                   public juce::SettableTooltipClient
{
public:
    explicit LevelMeter (const juce::String& caption);

    /** The peak since the last update and the time since it; repaints. */
    void update (float peak, double elapsedSeconds);

    const MeterBallistics& getBallistics() const noexcept { return ballistics; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;

private:
    juce::Rectangle<float> barArea() const;
    juce::Rectangle<float> clipLightArea() const;

    juce::String caption;
    MeterBallistics ballistics;
};

} // namespace amp_ui
