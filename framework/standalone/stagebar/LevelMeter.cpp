#include "framework/standalone/stagebar/LevelMeter.h"

#include "framework/editor/AmpFonts.h"

namespace amp_ui
{

namespace
{
    constexpr float captionWidth = 28.0f;
    constexpr float clipLightWidth = 12.0f;
    constexpr float gap = 4.0f;

    const juce::Colour captionColour { 0xff9aa5b1 };
    const juce::Colour trackColour { 0xff20242c };
    const juce::Colour safeColour { 0xff3fbf5f };
    const juce::Colour hotColour { 0xffe3c23a };
    const juce::Colour overColour { 0xffe5483a };
    const juce::Colour clipOffColour { 0xff3a2020 };
    const juce::Colour tickColour { 0xffcfd8e3 };
}

LevelMeter::LevelMeter (const juce::String& meterCaption)
    : caption (meterCaption)
{
    setTooltip (caption + " peak level, -60 to +6 dBFS; the light shows a peak at full scale or over until clicked");
}

void LevelMeter::update (float peak, double elapsedSeconds)
{
    ballistics.update (peak, elapsedSeconds);
    repaint();
}

juce::Rectangle<float> LevelMeter::barArea() const
{
    auto area = getLocalBounds().toFloat();
    area.removeFromLeft (captionWidth);
    area.removeFromRight (clipLightWidth + gap);
    return area.reduced (0.0f, 1.0f);
}

juce::Rectangle<float> LevelMeter::clipLightArea() const
{
    return getLocalBounds().toFloat().removeFromRight (clipLightWidth).reduced (0.0f, 1.0f);
}

void LevelMeter::paint (juce::Graphics& g)
{
    g.setColour (captionColour);
    g.setFont (AmpFonts::make (10.0f, juce::Font::bold));
    g.drawText (caption, getLocalBounds().toFloat().removeFromLeft (captionWidth), juce::Justification::centredLeft, false);

    const auto bar = barArea();
    g.setColour (trackColour);
    g.fillRoundedRectangle (bar, 2.0f);

    const auto xOf = [&bar] (float decibels) { return bar.getX() + bar.getWidth() * MeterBallistics::proportionOf (decibels); };

    // Green up to -18 dBFS, yellow at -6, red at full scale.
    juce::ColourGradient fill (safeColour, xOf (-18.0f), 0.0f, overColour, xOf (0.0f), 0.0f, false);
    fill.addColour (12.0 / 18.0, hotColour);
    g.setGradientFill (fill);
    g.fillRoundedRectangle (bar.withRight (xOf (ballistics.getLevelDb())), 2.0f);

    g.setColour (tickColour.withAlpha (0.5f));
    g.fillRect (juce::Rectangle<float> (xOf (0.0f), bar.getY(), 1.0f, bar.getHeight()));

    if (ballistics.getPeakHoldDb() > MeterBallistics::floorDb)
    {
        g.setColour (tickColour);
        g.fillRect (juce::Rectangle<float> (xOf (ballistics.getPeakHoldDb()) - 1.0f, bar.getY(), 2.0f, bar.getHeight()));
    }

    g.setColour (ballistics.isClipped() ? overColour : clipOffColour);
    g.fillRoundedRectangle (clipLightArea(), 2.0f);
}

void LevelMeter::mouseDown (const juce::MouseEvent&)
{
    ballistics.clearClip();
    repaint();
}

} // namespace amp_ui
