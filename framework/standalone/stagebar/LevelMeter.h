#pragma once

#include "framework/standalone/stagebar/MeterBallistics.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace amp_ui
{

/** One horizontal peak meter of the stage bar: a caption, the bar with its peak mark and ticks
    at 0, -6 and -18 dBFS, the clip light, which a click clears, and, for one meter of a pair,
    the figures of those ticks under the bar. */
class LevelMeter : public juce::Component,
                   public juce::SettableTooltipClient
{
public:
    enum class Scale { ticksOnly, labelled };

    static constexpr int barHeight = 22;
    static constexpr int scaleHeight = 12;
    static constexpr float markedDecibels[] { -18.0f, -6.0f, 0.0f };

    LevelMeter (const juce::String& caption, Scale scale);

    /** The peak since the last update and the time since it; repaints when what the meter shows
        moves by a pixel or the clip light changes, so a meter at rest costs nothing to draw. */
    void update (float peak, double elapsedSeconds);

    const MeterBallistics& getBallistics() const noexcept { return ballistics; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;

private:
    /** What a paint draws, in whole pixels. */
    struct Drawing
    {
        int levelX = -1, peakHoldX = -1;
        bool clipped = false;

        bool operator== (const Drawing& other) const noexcept
        {
            return levelX == other.levelX && peakHoldX == other.peakHoldX && clipped == other.clipped;
        }
    };

    juce::Rectangle<float> barArea() const;
    juce::Rectangle<float> clipLightArea() const;
    float xOf (float decibels) const;
    Drawing drawingNow() const;

    juce::String caption;
    Scale scale;
    MeterBallistics ballistics;
    Drawing shown;
};

} // namespace amp_ui
