/*
 * Checks the level meter by drawing it into an image and looking at single pixels. Tests feed
 * linear peaks through update, take a snapshot and compare colours at fixed places in the bar, the
 * scale and the clip light. The last test puts the meter in a window whose cached image records
 * repaint requests, to show that an update asks for drawing only when the picture would change.
 */
#include "framework/standalone/stagebar/LevelMeter.h"
#include "framework/standalone/stagebar/StagePalette.h"
#include "tests/support/ColourMatch.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

namespace
{

using amp_ui::LevelMeter;

/** The meter's bar runs from x = 28 to 144 in a 160-wide meter, 20 pixels high from y = 1; the
    clip light is the last 12; the scale's figures come under the bar. */
class LevelMeterTest : public ::testing::Test
{
protected:
    LevelMeterTest() { meter.setSize (160, LevelMeter::barHeight + LevelMeter::scaleHeight); }

    juce::Image snapshot() { return meter.createComponentSnapshot (meter.getLocalBounds(), true, 1.0f); }
    // Draws the whole meter afresh on each call; row 7 lies inside the bar.
    juce::Colour pixel (int x) { return snapshot().getPixelAt (x, 7); }

    // The bar is 144 - 28 = 116 pixels wide, so a proportion of 0.5 lands at 28 + 58 = 86.
    static int xOf (float decibels) { return 28 + juce::roundToInt (116.0f * amp_ui::MeterBallistics::proportionOf (decibels)); }

    LevelMeter meter { "OUT", LevelMeter::Scale::labelled };
    const juce::Colour trackColour = amp_ui::StagePalette::track;
    const juce::Colour clipOffColour = amp_ui::StagePalette::clipOff;
};

TEST_F (LevelMeterTest, FillsTheBarUpToTheLevel)
{
    // The level's edge has to fall between x = 78 and x = 92, the two places looked at. The
    // tolerance of 8 allows for small colour differences.
    meter.update (juce::Decibels::decibelsToGain (-27.0f), 0.03);
    EXPECT_FALSE (test_support::ColourMatch::near (pixel (28 + 50), trackColour, 8)) << "filled below the level";
    EXPECT_TRUE (test_support::ColourMatch::near (pixel (28 + 64), trackColour, 8)) << "empty above it";
}

TEST_F (LevelMeterTest, TheBarIsTwentyPixelsHigh)
{
    meter.update (juce::Decibels::decibelsToGain (-27.0f), 0.03);
    const auto image = snapshot();
    auto filledRows = 0;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        const auto colour = image.getPixelAt (28 + 50, y);
        // Counts the rows of one column inside the filled part that are painted and are not bare
        // track.
        filledRows += colour.getAlpha() > 0 && ! test_support::ColourMatch::near (colour, trackColour, 8) ? 1 : 0;
    }
    EXPECT_GE (filledRows, 20) << "twice the bar's first height";
    EXPECT_LE (filledRows, LevelMeter::barHeight) << "the scale below stays clear";
}

TEST_F (LevelMeterTest, MarksZeroMinusSixAndMinusEighteenWithTicksAndFigures)
{
    const auto image = snapshot();
    // Counts the bright pixels under the bar in a strip of seven columns around the given centre,
    // enough to tell a figure from an empty background.
    const auto figuresBelow = [&image] (int centreX)
    {
        auto lit = 0;
        for (int y = LevelMeter::barHeight; y < image.getHeight(); ++y)
            for (int x = centreX - 3; x <= centreX + 3; ++x)
                lit += image.getPixelAt (x, y).getBrightness() > 0.35f ? 1 : 0;
        return lit;
    };

    for (auto decibels : LevelMeter::markedDecibels)
    {
        // No level has been fed, so the bar is empty and a colour other than the track's has to be
        // the tick.
        EXPECT_FALSE (test_support::ColourMatch::near (image.getPixelAt (xOf (decibels), 10), trackColour, 8)) << decibels << " dB tick";
        EXPECT_GT (figuresBelow (xOf (decibels)), 4) << decibels << " dB figure";
    }

    // A level without a mark is the counter-check: bare track in the bar and nothing lit below it.
    EXPECT_TRUE (test_support::ColourMatch::near (image.getPixelAt (xOf (-40.0f), 10), trackColour, 8)) << "no tick elsewhere";
    EXPECT_EQ (figuresBelow (xOf (-40.0f)), 0);

    LevelMeter unlabelled { "IN", LevelMeter::Scale::ticksOnly };
    unlabelled.setSize (160, LevelMeter::barHeight + LevelMeter::scaleHeight);
    const auto plain = unlabelled.createComponentSnapshot (unlabelled.getLocalBounds(), true, 1.0f);
    EXPECT_FALSE (test_support::ColourMatch::near (plain.getPixelAt (xOf (-6.0f), 10), trackColour, 8));
    // Scans one row across the full width where the figures would be, so a figure at any place
    // fails.
    for (int x = 0; x < plain.getWidth(); ++x)
        ASSERT_LT (plain.getPixelAt (x, LevelMeter::barHeight + 6).getBrightness(), 0.35f) << "no figures at " << x;
}

TEST_F (LevelMeterTest, ClipLightComesOnAtFullScale)
{
    // In a 160-wide meter the last 12 pixels are 148 to 159, so x = 154 is in the middle of the
    // light.
    EXPECT_TRUE (test_support::ColourMatch::near (pixel (154), clipOffColour, 4));
    meter.update (1.3f, 0.03);
    const auto lit = pixel (154);
    EXPECT_GT (lit.getRed(), 200);
    EXPECT_LT (lit.getGreen(), 100);
}

/** Stands in for the window: it sees every area the meter asks to repaint. */
struct RepaintRecorder : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    // Assigns and returns in one go: the request is noted and reported as handled.
    bool invalidateAll() override { return asked = true; }
    bool invalidate (const juce::Rectangle<int>&) override { return asked = true; }
    void releaseResources() override {}

    bool asked = false;
};

TEST_F (LevelMeterTest, RepaintsOnlyWhenWhatItShowsMoves)
{
    juce::Component window;
    auto* repaints = new RepaintRecorder;
    // The window takes ownership of the recorder, so the raw pointer is valid while the window
    // lives and must not be deleted here.
    window.setCachedComponentImage (repaints);
    window.setBounds (meter.getBounds());
    window.addAndMakeVisible (meter);
    window.setVisible (true);

    const auto update = [&] (float peak)
    {
        // Cleared before each update, so the answer concerns that update alone.
        repaints->asked = false;
        meter.update (peak, 0.03);
        return repaints->asked;
    };

    EXPECT_TRUE (update (0.5f)) << "nothing shown yet";
    // Draws the meter so that the level counts as shown. The next equal update then has nothing
    // new to ask for.
    pixel (0);
    EXPECT_FALSE (update (0.5f)) << "a steady level that the screen shows";
    EXPECT_TRUE (update (0.9f)) << "a louder peak";
    pixel (0);
    EXPECT_TRUE (update (1.2f)) << "the clip light";

    // The meter falls gradually, so it takes many silent updates, each followed by a drawing,
    // before the picture stands still.
    for (int i = 0; i < 400; ++i)
    {
        meter.update (0.0f, 0.03);
        pixel (0);
    }
    EXPECT_FALSE (update (0.0f)) << "silence once the meter has fallen to rest";

    // The meter belongs to the fixture and outlives this local window, so it is taken out first.
    window.removeChildComponent (&meter);
}

} // namespace
