/*
 * Sets the control colours once at construction, then paints each rotary knob from the theme. The
 * layers go down back to front, as later ones cover earlier ones: track, value arc, shadow, cap,
 * rim, pointer. They share one centre and radius, so the knob follows the size of its area while
 * stroke widths stay fixed.
 */
#include "framework/editor/AmpLookAndFeel.h"

namespace amp_ui
{

namespace
{
    // Out of 255: 0x47 is 71, about 28% opaque, and 0xbf is 191, about 75%, so the rim shows more
    // strongly than the track in the same trim colour.
    constexpr juce::uint8 trackAlpha = 0x47;
    constexpr juce::uint8 rimAlpha = 0xbf;
    const juce::Colour disabledArcColour { 0xff808080 };
    const juce::Colour shadowColour { 0x73000000 };
}

AmpLookAndFeel::AmpLookAndFeel (const AmpTheme& themeToUse)
    : theme (themeToUse)
{
    setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffffffff));
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff23272e));
    setColour (juce::ComboBox::textColourId, juce::Colour (0xffffffff));
    setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff4a5260));
    setColour (juce::TextButton::buttonColourId, juce::Colour (0xff2b303a));
    setColour (juce::TextButton::buttonOnColourId, theme.accent.darker (0.15f));
    setColour (juce::TextButton::textColourOffId, juce::Colour (0xffffffff));
    setColour (juce::TextButton::textColourOnId, juce::Colour (0xffffffff));
}

AmpLookAndFeel::~AmpLookAndFeel() = default;

void AmpLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                                       float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // Leaves 4 pixels free on each side, clamped at 0 for tiny areas: 60 x 50 gives 52 x 42 and a
    // radius of 21.
    const auto areaWidth = (float) juce::jmax (width - 8, 0);
    const auto areaHeight = (float) juce::jmax (height - 8, 0);
    const auto cx = (float) x + 4.0f + areaWidth / 2.0f;
    const auto cy = (float) y + 4.0f + areaHeight / 2.0f;
    const auto radius = juce::jmin (areaWidth, areaHeight) / 2.0f;
    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
    // The inset exceeds half the wider stroke (1.3), so the arcs stay inside the radius.
    const auto arcRadius = radius - 1.5f;
    const auto knobRadius = 0.76f * radius;

    const juce::PathStrokeType trackStroke (2.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const juce::PathStrokeType valueStroke (2.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path track;
    // The last argument starts a new sub-path; without it a line would run in from the origin.
    track.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (theme.knobTrim.withAlpha (trackAlpha));
    g.strokePath (track, trackStroke);

    juce::Path valueArc;
    valueArc.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, rotaryStartAngle, angle, true);
    g.setColour (slider.isEnabled() ? theme.accent : disabledArcColour);
    g.strokePath (valueArc, valueStroke);

    const auto diameter = 2.0f * knobRadius;
    g.setColour (shadowColour);
    g.fillEllipse (cx - knobRadius + 1.5f, cy - knobRadius + 2.5f, diameter, diameter);

    // Lit from the upper left.
    const juce::Rectangle<float> cap (cx - knobRadius, cy - knobRadius, diameter, diameter);
    g.setGradientFill (juce::ColourGradient (theme.knobBody.brighter (0.22f), cx - 0.5f * knobRadius, cy - 0.5f * knobRadius,
                                             theme.knobBody.darker (0.35f), cx + 0.6f * knobRadius, cy + 0.6f * knobRadius,
                                             true));
    g.fillEllipse (cap);

    g.setColour (theme.knobTrim.withAlpha (rimAlpha));
    g.drawEllipse (cap, 1.3f);

    // A bar pointing straight up from the centre, turned to the current angle.
    juce::Path pointer;
    // Negative y is up: the bar spans 0.88 to 0.36 of the cap's radius above the origin.
    pointer.addRoundedRectangle (-1.6f, -0.88f * knobRadius, 3.2f, 0.52f * knobRadius, 1.4f, 1.4f,
                                 true, true, true, true);
    g.setColour (theme.knobPointer);
    // Rotation must come before the move, or the bar would swing round the component's origin
    // instead of the knob's centre.
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (cx, cy));
}

} // namespace amp_ui
