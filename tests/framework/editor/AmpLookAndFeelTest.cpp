/*
 * Draws rotary knobs into small off-screen images and reads single pixels back, and checks the
 * look and feel's colour table once. drawKnob paints one knob on white; the tests compare chosen
 * pixels with colours worked out from the theme that was given to the look and feel. The pixel
 * positions follow from the knob's radii and angles, so a change to the geometry or layer order of
 * the drawing has to be followed here.
 */
#include "framework/editor/AmpLookAndFeel.h"
#include "tests/support/ColourMatch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using test_support::ColourMatch;

constexpr float startAngle = 1.2f * juce::MathConstants<float>::pi;
constexpr float endAngle = 2.8f * juce::MathConstants<float>::pi;

const juce::Colour white { 0xffffffff };

// The four colours differ clearly, so a probed pixel tells which part of the knob covers it.
amp_ui::AmpTheme knobTheme()
{
    amp_ui::AmpTheme theme;
    theme.accent = juce::Colour (0xffff7a24);
    theme.knobBody = juce::Colour (0xff241512);
    theme.knobTrim = juce::Colour (0xffd4a24c);
    theme.knobPointer = juce::Colour (0xfffef0cc);
    return theme;
}

// Colour::brighter and Colour::darker written out: c -> 255 - (255 - c)/(1 + a) and c -> c/(1 + a), truncated.
juce::Colour brightened (juce::Colour c, float a)
{
    // For the knob body's red, 0x24 = 36, and a = 0.22: 219 / 1.22 = 179.5, cut to 179, which
    // gives 76. The cut comes before the subtraction, so the result rounds up.
    const auto f = [a] (int v) { return (juce::uint8) (255 - (int) ((float) (255 - v) / (1.0f + a))); };
    return juce::Colour (f (c.getRed()), f (c.getGreen()), f (c.getBlue()), c.getAlpha());
}

juce::Colour darkened (juce::Colour c, float a)
{
    // 36 with a = 0.35 gives 26.67, cut to 26.
    const auto f = [a] (int v) { return (juce::uint8) (int) ((float) v / (1.0f + a)); };
    return juce::Colour (f (c.getRed()), f (c.getGreen()), f (c.getBlue()), c.getAlpha());
}

/** A knob drawn by the look and feel over white into an image of its own size. */
juce::Image drawKnob (amp_ui::AmpLookAndFeel& lookAndFeel, juce::Slider& slider, int width, int height, float proportion)
{
    juce::Image image (juce::Image::RGB, width, height, false);
    juce::Graphics g (image);
    // The image is created uncleared, so this fill gives the background probes and the translucent
    // layers a known colour to start from.
    g.fillAll (white);
    lookAndFeel.drawRotarySlider (g, 0, 0, width, height, proportion, startAngle, endAngle, slider);
    return image;
}

/** The pixel under the point at `distance` from the centre (50, 50) of a 100 x 100 knob, at
    `angle` clockwise from twelve o'clock. */
juce::Point<int> pixelAtPolar (float angle, float distance)
{
    // Rows grow downwards, hence the minus for y. At distance 21.7, angle 2 pi gives (50, 28) and
    // 1.2 pi gives (37, 67).
    return { (int) std::floor (50.0f + distance * std::sin (angle)), (int) std::floor (50.0f - distance * std::cos (angle)) };
}

TEST (AmpLookAndFeel, SetsItsNineColourTableEntriesFromFixedValuesAndTheAccent)
{
    amp_ui::AmpLookAndFeel lookAndFeel (knobTheme());

    const std::pair<int, juce::uint32> entries[] {
        { juce::Slider::textBoxTextColourId, 0xffffffff },
        { juce::Slider::textBoxOutlineColourId, 0x00000000 },
        { juce::ComboBox::backgroundColourId, 0xff23272e },
        { juce::ComboBox::textColourId, 0xffffffff },
        { juce::ComboBox::outlineColourId, 0xff4a5260 },
        { juce::TextButton::buttonColourId, 0xff2b303a },
        { juce::TextButton::buttonOnColourId, 0xffdd6a1f },  // 0xffff7a24 with each channel / 1.15
        { juce::TextButton::textColourOffId, 0xffffffff },
        { juce::TextButton::textColourOnId, 0xffffffff },
    };

    for (const auto& [id, argb] : entries)
        EXPECT_EQ (lookAndFeel.findColour (id).getARGB(), argb) << "colour ID 0x" << juce::String::toHexString (id);
}

TEST (AmpLookAndFeel, KnobLayersShowTheirColoursWhereTheGeometryPutsThem)
{
    // 100 x 100 at the origin: centre (50, 50), R = 46, arc radius 44.5, cap radius r = 34.96.
    const auto theme = knobTheme();
    amp_ui::AmpLookAndFeel lookAndFeel (theme);
    juce::Slider slider;
    const auto r = 0.76f * 46.0f;
    const auto pointerMiddle = 0.62f * r;  // the bar runs from 0.36r to 0.88r

    struct Probe
    {
        const char* what;
        float proportion;
        juce::Point<int> pixel;
        juce::Colour expected;
        int tolerance;
    };

    // Pixel (50, 5) has its middle at (50.5, 5.5), 44.5 from the centre and so on the arc radius.
    // Pixel (51, 86) is 36.5 from the knob's centre, outside the cap, but 34 from the shadow's
    // centre (51.5, 52.5), inside it; black at alpha 0x73 = 115 leaves 140 of 255 there.
    const Probe probes[] {
        { "track alone at twelve o'clock", 0.0f, { 50, 5 }, ColourMatch::over (theme.knobTrim.withAlpha ((juce::uint8) 0x47), white), 2 },
        { "value arc over the track at twelve o'clock", 0.5f, { 50, 5 }, theme.accent, 1 },
        { "value arc at full scale", 1.0f, { 50, 5 }, theme.accent, 1 },
        { "nothing in the gap at six o'clock", 1.0f, { 50, 97 }, white, 0 },
        { "pointer at the start angle", 0.0f, pixelAtPolar (startAngle, pointerMiddle), theme.knobPointer, 1 },
        { "pointer straight up at half way", 0.5f, pixelAtPolar (2.0f * juce::MathConstants<float>::pi, pointerMiddle), theme.knobPointer, 1 },
        { "pointer at the end angle", 1.0f, pixelAtPolar (endAngle, pointerMiddle), theme.knobPointer, 1 },
        { "cap at its light point", 0.5f, { 32, 32 }, brightened (theme.knobBody, 0.22f), 3 },
        { "cap at its dark point", 0.5f, { 70, 70 }, darkened (theme.knobBody, 0.35f), 3 },
        { "shadow below the cap, shifted 1.5 right and 2.5 down", 0.5f, { 51, 86 }, ColourMatch::over (juce::Colour (0x73000000), white), 2 },
        { "nothing left of the cap", 0.5f, { 13, 50 }, white, 0 },
    };

    for (const auto& probe : probes)
    {
        const auto image = drawKnob (lookAndFeel, slider, 100, 100, probe.proportion);
        EXPECT_TRUE (ColourMatch::near (image.getPixelAt (probe.pixel.x, probe.pixel.y), probe.expected, probe.tolerance))
            << probe.what << " at (" << probe.pixel.x << ", " << probe.pixel.y << ")";
    }
}

TEST (AmpLookAndFeel, DisabledKnobDrawsOnlyItsValueArcGrey)
{
    const auto theme = knobTheme();
    amp_ui::AmpLookAndFeel lookAndFeel (theme);

    juce::Slider enabledSlider, disabledSlider, childOfDisabled;
    disabledSlider.setEnabled (false);
    juce::Component disabledParent;
    // The child's own flag stays enabled; a component also counts as disabled while its parent is.
    disabledParent.addChildComponent (childOfDisabled);
    disabledParent.setEnabled (false);

    const auto reference = drawKnob (lookAndFeel, enabledSlider, 100, 100, 0.75f);
    const std::pair<const char*, juce::Slider*> cases[] { { "disabled slider", &disabledSlider },
                                                          { "slider in a disabled parent", &childOfDisabled } };

    for (const auto& [what, slider] : cases)
    {
        const auto image = drawKnob (lookAndFeel, *slider, 100, 100, 0.75f);
        EXPECT_TRUE (ColourMatch::near (image.getPixelAt (50, 5), juce::Colour (0xff808080), 1)) << what;

        // At 0.75 the value arc ends at 1.2 pi + 1.2 pi = 2.4 pi. The points are the cap, the
        // shadow, the bare track at 2.6 pi and the pointer at 2.4 pi, and they must equal the
        // enabled knob exactly.
        for (const auto pixel : { juce::Point<int> { 32, 32 }, juce::Point<int> { 51, 86 },
                                  pixelAtPolar (2.6f * juce::MathConstants<float>::pi, 44.5f), pixelAtPolar (2.4f * juce::MathConstants<float>::pi, 0.62f * 34.96f) })
            EXPECT_EQ (image.getPixelAt (pixel.x, pixel.y), reference.getPixelAt (pixel.x, pixel.y))
                << what << " at (" << pixel.x << ", " << pixel.y << ")";
    }
}

TEST (AmpLookAndFeel, KnobOfEightPixelsOrLessHasNoArcsAndShrinksToItsCentre)
{
    // R = 0: no arc is added, the ellipses and the pointer have zero size; only the rim's
    // 1.3-pixel line can leave a dot at the centre.
    amp_ui::AmpLookAndFeel lookAndFeel (knobTheme());
    juce::Slider slider;

    const std::pair<int, int> sizes[] { { 8, 8 }, { 8, 60 }, { 60, 8 }, { 4, 4 } };
    for (const auto& [width, height] : sizes)
        for (const auto proportion : { 0.0f, 0.5f, 1.0f })
        {
            const auto image = drawKnob (lookAndFeel, slider, width, height, proportion);
            // Sides under 8 count as 8, so for 4 x 4 the centre is (4, 4), the image's lower right
            // corner, and the exempt pixels are the four with x and y of 2 or 3. At 8 x 8 they are
            // the block from 2 to 5.
            const juce::Point<float> centre { (float) juce::jmax (width, 8) / 2.0f, (float) juce::jmax (height, 8) / 2.0f };

            for (int y = 0; y < height; ++y)
            {
                for (int x = 0; x < width; ++x)
                {
                    const auto nearCentre = std::abs ((float) x + 0.5f - centre.x) <= 1.5f && std::abs ((float) y + 0.5f - centre.y) <= 1.5f;
                    if (! nearCentre)
                    {
                        ASSERT_EQ (image.getPixelAt (x, y), white) << width << " x " << height << " at (" << x << ", " << y << ")";
                    }
                }
            }
        }
}

} // namespace
