#include "framework/standalone/stagebar/LevelMeter.h"
#include "framework/standalone/stagebar/StagePalette.h"
#include "tests/support/ColourMatch.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

namespace
{

/** The meter's bar runs from x = 28 to 144 in a 160-wide meter; the clip light is the last 12. */
class LevelMeterTest : public ::testing::Test
{
protected:
    LevelMeterTest() { meter.setSize (160, 14); }

    juce::Colour pixel (int x) { return meter.createComponentSnapshot (meter.getLocalBounds(), true, 1.0f).getPixelAt (x, 7); }

    amp_ui::LevelMeter meter { "OUT" };
    const juce::Colour trackColour = amp_ui::StagePalette::track;
    const juce::Colour clipOffColour = amp_ui::StagePalette::clipOff;
};

TEST_F (LevelMeterTest, FillsTheBarUpToTheLevel)
{
    meter.update (juce::Decibels::decibelsToGain (-27.0f), 0.03);
    EXPECT_FALSE (test_support::ColourMatch::near (pixel (28 + 50), trackColour, 8)) << "filled below the level";
    EXPECT_TRUE (test_support::ColourMatch::near (pixel (28 + 64), trackColour, 8)) << "empty above it";
}

TEST_F (LevelMeterTest, ClipLightComesOnAtFullScale)
{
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
    bool invalidateAll() override { return asked = true; }
    bool invalidate (const juce::Rectangle<int>&) override { return asked = true; }
    void releaseResources() override {}

    bool asked = false;
};

TEST_F (LevelMeterTest, RepaintsOnlyWhenWhatItShowsMoves)
{
    juce::Component window;
    auto* repaints = new RepaintRecorder;
    window.setCachedComponentImage (repaints);
    window.setBounds (meter.getBounds());
    window.addAndMakeVisible (meter);
    window.setVisible (true);

    const auto update = [&] (float peak)
    {
        repaints->asked = false;
        meter.update (peak, 0.03);
        return repaints->asked;
    };

    EXPECT_TRUE (update (0.5f)) << "nothing shown yet";
    pixel (0);
    EXPECT_FALSE (update (0.5f)) << "a steady level that the screen shows";
    EXPECT_TRUE (update (0.9f)) << "a louder peak";
    pixel (0);
    EXPECT_TRUE (update (1.2f)) << "the clip light";

    for (int i = 0; i < 400; ++i)
    {
        meter.update (0.0f, 0.03);
        pixel (0);
    }
    EXPECT_FALSE (update (0.0f)) << "silence once the meter has fallen to rest";

    window.removeChildComponent (&meter);
}

} // namespace
