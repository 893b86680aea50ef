/*
 * Plays synthetic plucked strings into the audio tap and checks what the tuner panel hears, shows
 * and mutes. The test stands in for both sides: it delivers blocks as the audio thread would and
 * calls listen() itself where the running panel would do so regularly. A panel has to be open to
 * receive anything, so the tests open it before they play. Some tests check the reading, others
 * draw the panel into an image and probe pixels at positions worked out from the cents.
 */
#include "framework/standalone/stagebar/TunerPanel.h"
#include "framework/standalone/StandaloneSettingsKeys.h"
#include "framework/standalone/stagebar/StagePalette.h"
#include "tests/support/ColourMatch.h"
#include "framework/tuner/ChromaticNote.h"
#include "tests/support/SyntheticNotes.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <cmath>

namespace
{

using amp_ui::TunerPanel;

class TunerPanelTest : public ::testing::Test
{
protected:
    TunerPanelTest() { panel.setSize (940, 560); }

    /** Plays the signal into the tap as the audio thread does, the panel looking every 30 ms. */
    void play (const std::vector<float>& signal)
    {
        // 10 ms is 480 samples at 48 kHz and 441 at 44.1 kHz. A remainder shorter than one block
        // is not played.
        const auto block = (int) (0.01 * sampleRate);
        for (int start = 0, blocks = 0; start + block <= (int) signal.size(); start += block)
        {
            // Both channels point at the same samples, so the input is a stereo signal with equal
            // sides.
            const float* channels[] { signal.data() + start, signal.data() + start };
            tap.captureInput (channels, 2, block);
            if (++blocks % 3 == 0)
                panel.listen();
        }
    }

    std::vector<float> pluckedLowE (double seconds, double cents)
    {
        std::vector<float> signal ((size_t) (seconds * sampleRate), 0.0f);
        test_support::SyntheticNotes::PluckedString string;
        // 1200 cents make an octave, so the ratio is 2^(cents / 1200); -12.3 cents turns 82.41 Hz
        // into about 81.82 Hz.
        string.frequencyHz = 82.40689 * std::pow (2.0, cents / 1200.0);
        test_support::SyntheticNotes::pluck (signal, sampleRate, 0, string, 11);
        return signal;
    }

    juce::ToggleButton& muteButton()
    {
        for (auto* child : panel.getChildren())
            if (auto* toggle = dynamic_cast<juce::ToggleButton*> (child))
                return *toggle;
        throw std::logic_error ("no mute button");
    }

    /** Where the view's bar puts a number of cents: the bar spans x 72 to 868 and y 330 to 394. */
    static int xOfCents (double cents) { return 72 + juce::roundToInt (796.0 * (cents + 50.0) / 100.0); }
    // Halfway down the bar, between 330 and 394, so a probe stays clear of its upper and lower
    // edges.
    static constexpr int barY = 362;

    /** The height of what is drawn in the colour within the rows of the cents number. */
    static int centsNumberHeight (const juce::Image& image, juce::Colour colour)
    {
        // -1 means that no row has matched yet. The first matching row sets the top and each later
        // one moves the bottom, so gaps between rows count as height; an image without the colour
        // gives 0.
        int top = -1, bottom = -1;
        for (int y = 222; y < 312; ++y)
            for (int x = 12; x < 928; ++x)
                if (test_support::ColourMatch::near (image.getPixelAt (x, y), colour, 24))
                {
                    top = top < 0 ? y : top;
                    bottom = y;
                    break;
                }
        return top < 0 ? 0 : bottom - top + 1;
    }

    juce::Image view() { return panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f); }

    double sampleRate = 48000.0;
    amp_ui::LiveAudioTap tap;
    juce::PropertySet settings;
    // The rate is passed as a function that reads the member, so a test can change sampleRate and
    // the panel will see the new value. The panel is declared last because it uses the tap and
    // settings.
    TunerPanel panel { tap, [this] { return sampleRate; }, &settings };
};

TEST_F (TunerPanelTest, ListensAndMutesTheOutputOnlyWhileOpen)
{
    EXPECT_FALSE (tap.tunerFeed.isListening());
    EXPECT_FALSE (tap.outputMute.isMuted());

    panel.open();
    EXPECT_TRUE (panel.isOpen());
    EXPECT_TRUE (tap.tunerFeed.isListening());
    EXPECT_TRUE (tap.outputMute.isMuted()) << "muting is the default";

    panel.close();
    EXPECT_FALSE (tap.tunerFeed.isListening());
    EXPECT_FALSE (tap.outputMute.isMuted());
}

TEST_F (TunerPanelTest, TheMuteIsAnOptionKeptInTheSettings)
{
    panel.open();
    // The synchronous notification runs the button's handler before the next line checks the mute.
    muteButton().setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (tap.outputMute.isMuted());
    // The fallback is true, so reading false proves that the choice was really stored.
    EXPECT_FALSE (settings.getBoolValue (amp_ui::StandaloneSettingsKeys::tunerMutesOutput, true));
    panel.close();

    // A second panel on the same settings stands for the next start of the program.
    TunerPanel later (tap, [] { return 48000.0; }, &settings);
    later.open();
    EXPECT_FALSE (later.mutesOutput());
    EXPECT_FALSE (tap.outputMute.isMuted());
}

TEST_F (TunerPanelTest, ShowsTheNoteOfTheLiveInputAndHoldsItBrieflyOnceItFades)
{
    panel.open();
    play (pluckedLowE (0.8, -12.3));

    ASSERT_TRUE (panel.getReading().hasPitch);
    const auto note = amp_dsp::ChromaticNote::fromFrequency (panel.getReading().frequencyHz);
    EXPECT_EQ (note.name() + juce::String (note.octave()), "E2");
    EXPECT_NEAR (note.cents, -12.3, 1.0);

    // 0.3 s of silence falls within the hold; the next 0.6 s brings it to 0.9 s, well past it.
    play (std::vector<float> ((size_t) (0.3 * sampleRate), 0.0f));
    EXPECT_TRUE (panel.getReading().hasPitch) << "held for half a second after the note stopped";
    play (std::vector<float> ((size_t) (0.6 * sampleRate), 0.0f));
    EXPECT_FALSE (panel.getReading().hasPitch);
}

TEST_F (TunerPanelTest, FollowsANewDeviceRateAndForgetsWhatCameBeforeItOpened)
{
    // Set before opening, so both the signal and the panel work at 44.1 kHz. A panel still
    // assuming 48 kHz would read the string about 147 cents sharp.
    sampleRate = 44100.0;
    panel.open();
    play (pluckedLowE (0.8, 20.0));
    EXPECT_NEAR (amp_dsp::ChromaticNote::fromFrequency (panel.getReading().frequencyHz).cents, 20.0, 1.0);

    panel.close();
    panel.open();
    // No audio has arrived since the panel was opened again, so a pitch here could only be left
    // over from before.
    panel.listen();
    EXPECT_FALSE (panel.getReading().hasPitch);
}

TEST_F (TunerPanelTest, AStringInTuneLightsTheZoneAndShowsLargeGreenCents)
{
    panel.open();
    play (pluckedLowE (0.8, 0.6));
    ASSERT_TRUE (panel.getReading().hasPitch);
    const auto image = view();

    EXPECT_TRUE (test_support::ColourMatch::near (image.getPixelAt (30, 30), amp_ui::StagePalette::panel, 4)) << "the view fills the editor's area";
    // -1.5 cents is x 458, inside the zone but clear of the needle, which 0.6 cents puts near x
    // 475. The -15 cents probe, at x 351, lies outside the zone on the plain track.
    EXPECT_TRUE (test_support::ColourMatch::near (image.getPixelAt (xOfCents (-1.5), barY), amp_ui::StagePalette::good, 4)) << "the zone is lit";
    EXPECT_TRUE (test_support::ColourMatch::near (image.getPixelAt (xOfCents (-15.0), barY), amp_ui::StagePalette::track, 4));
    EXPECT_GE (centsNumberHeight (image, amp_ui::StagePalette::good), 48);
}

TEST_F (TunerPanelTest, AStringOutOfTuneMovesTheNeedleAndKeepsTheZoneDim)
{
    panel.open();
    play (pluckedLowE (0.8, -12.3));
    const auto image = view();

    // The needle's centre for -12.3 cents is 72 + 796 * 37.7 / 100, about x 372.
    EXPECT_TRUE (test_support::ColourMatch::near (image.getPixelAt (xOfCents (-12.3), barY), amp_ui::StagePalette::warm, 4)) << "the needle";
    const auto zone = image.getPixelAt (xOfCents (-1.5), barY);
    EXPECT_FALSE (test_support::ColourMatch::near (zone, amp_ui::StagePalette::good, 24)) << "dim while out of tune";
    // Tells a dimmed green from a grey track: green must exceed red by more than 20 levels.
    EXPECT_GT (zone.getGreen(), zone.getRed() + 20) << "but still green, so the target shows";
    EXPECT_GE (centsNumberHeight (image, amp_ui::StagePalette::warm), 48);
}

} // namespace
