/*
 * Draws a peak meter from the state its ballistics hold. Each update advances the ballistics,
 * works out in whole pixels what a paint would now show, and requests a repaint if that differs
 * from what was last painted. Every decibel position goes through xOf, which keeps the bar, ticks,
 * figures and peak mark on one scale.
 */
#include "framework/standalone/stagebar/LevelMeter.h"

#include "framework/editor/AmpFonts.h"
#include "framework/standalone/stagebar/StagePalette.h"

namespace amp_ui
{

namespace
{
    constexpr float captionWidth = 28.0f;
    constexpr float clipLightWidth = 12.0f;
    constexpr float gap = 4.0f;
}

LevelMeter::LevelMeter (const juce::String& meterCaption, Scale scaleShown)
    : caption (meterCaption), scale (scaleShown)
{
    setTooltip (caption + " peak level, -60 to +6 dBFS; the light shows a peak at full scale or over until clicked");
}

void LevelMeter::update (float peak, double elapsedSeconds)
{
    ballistics.update (peak, elapsedSeconds);

    // The comparison is with the last paint, not the last update, so slow movements of less than a
    // pixel add up until they show.
    if (! (drawingNow() == shown))
        repaint();
}

juce::Rectangle<float> LevelMeter::barArea() const
{
    // The height is fixed at barHeight, not taken from the component, which leaves the space below
    // free for a labelled meter's figures.
    auto area = getLocalBounds().toFloat().withHeight ((float) barHeight);
    area.removeFromLeft (captionWidth);
    area.removeFromRight (clipLightWidth + gap);
    return area.reduced (0.0f, 1.0f);
}

juce::Rectangle<float> LevelMeter::clipLightArea() const
{
    return getLocalBounds().toFloat().withHeight ((float) barHeight).removeFromRight (clipLightWidth).reduced (0.0f, 1.0f);
}

float LevelMeter::xOf (float decibels) const
{
    const auto bar = barArea();
    return bar.getX() + bar.getWidth() * MeterBallistics::proportionOf (decibels);
}

LevelMeter::Drawing LevelMeter::drawingNow() const
{
    // A hold resting on the floor counts as no mark and gives -1; paint applies the same test
    // before it draws the mark.
    const auto hasPeakHold = ballistics.getPeakHoldDb() > MeterBallistics::floorDb;
    return { juce::roundToInt (xOf (ballistics.getLevelDb())),
             hasPeakHold ? juce::roundToInt (xOf (ballistics.getPeakHoldDb())) : -1,
             ballistics.isClipped() };
}

void LevelMeter::paint (juce::Graphics& g)
{
    shown = drawingNow();

    const auto bar = barArea();
    g.setColour (StagePalette::caption);
    g.setFont (AmpFonts::make (12.0f, juce::Font::bold));
    g.drawText (caption, bar.withX (0.0f).withWidth (captionWidth), juce::Justification::centredLeft, false);

    g.setColour (StagePalette::track);
    g.fillRoundedRectangle (bar, 2.0f);

    // Green up to -18 dBFS, yellow at -6, red at full scale.
    juce::ColourGradient fill (StagePalette::good, xOf (-18.0f), 0.0f, StagePalette::over, xOf (0.0f), 0.0f, false);
    // The gradient spans the 18 dB from -18 to 0, and -6 lies 12 dB along it, hence 12/18.
    fill.addColour (12.0 / 18.0, StagePalette::warm);
    g.setGradientFill (fill);
    // The gradient is fixed to the scale and not to the bar's end, so a level of -30 dBFS shows
    // the first colour alone instead of the whole range squeezed into a short bar.
    g.fillRoundedRectangle (bar.withRight (xOf (ballistics.getLevelDb())), 2.0f);

    g.setColour (StagePalette::mark.withAlpha (0.5f));
    for (auto decibels : markedDecibels)
        g.fillRect (juce::Rectangle<float> (xOf (decibels), bar.getY(), 1.0f, bar.getHeight()));

    if (scale == Scale::labelled)
    {
        g.setColour (StagePalette::caption);
        g.setFont (AmpFonts::make (10.0f, juce::Font::bold));
        // -6 and 0 stand close together, so their figures lean away from each other.
        for (auto decibels : markedDecibels)
        {
            // The figure for 0 starts 2 pixels left of its tick and runs right, while the one for
            // -6 ends 2 pixels right of its tick and runs left. The figure for -18 has room to be
            // centred.
            const auto x = xOf (decibels);
            const auto figure = juce::Rectangle<float> (x - 15.0f, (float) barHeight, 30.0f, (float) scaleHeight);
            const auto text = juce::String ((int) decibels);

            if (decibels >= 0.0f)
                g.drawText (text, figure.withX (x - 2.0f), juce::Justification::centredLeft, false);
            else if (decibels >= -6.0f)
                g.drawText (text, figure.withRight (x + 2.0f), juce::Justification::centredRight, false);
            else
                g.drawText (text, figure, juce::Justification::centred, false);
        }
    }

    if (ballistics.getPeakHoldDb() > MeterBallistics::floorDb)
    {
        g.setColour (StagePalette::mark);
        g.fillRect (juce::Rectangle<float> (xOf (ballistics.getPeakHoldDb()) - 1.0f, bar.getY(), 2.0f, bar.getHeight()));
    }

    g.setColour (ballistics.isClipped() ? StagePalette::over : StagePalette::clipOff);
    g.fillRoundedRectangle (clipLightArea(), 2.0f);
}

void LevelMeter::mouseDown (const juce::MouseEvent&)
{
    // Just the clip light is reset; the level and the held peak carry on. The repaint is requested
    // here so that the light does not wait for the next update.
    ballistics.clearClip();
    repaint();
}

} // namespace amp_ui
