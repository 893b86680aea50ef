/*
 * Shows the pitch of the live input while open. open() and close() switch the tap's feed, the
 * output mute and the timer together. listen() drains the feed into the detector and keeps the
 * result in shown, the one reading that paint() draws from. The tap is shared with the rest of the
 * application, so it must not stay muted or listening once the panel is closed or gone.
 */
#include "framework/standalone/stagebar/TunerPanel.h"

#include "framework/editor/AmpFonts.h"
#include "framework/standalone/StandaloneSettingsKeys.h"
#include "framework/standalone/stagebar/StagePalette.h"
#include "framework/tuner/ChromaticNote.h"

namespace amp_ui
{

namespace
{
    constexpr int lookIntervalMs = 33;
    // The most samples taken by one read; a longer backlog takes several.
    constexpr int incomingBlock = 4096;
    constexpr int holdFadedNoteLooks = 15;  // half a second
    // Counts on both sides of the note, and sets the colours as well as the width of the zone
    // drawn on the scale.
    constexpr double inTuneCents = 2.0;
}

TunerPanel::TunerPanel (LiveAudioTap& tapToRead, std::function<double()> currentSampleRate, juce::PropertySet* settingsToUse)
    : tap (tapToRead),
      sampleRate (std::move (currentSampleRate)),
      settings (settingsToUse),
      incoming ((size_t) incomingBlock)
{
    setVisible (false);
    setWantsKeyboardFocus (false);

    // Muting is on when there are no settings or nothing is stored yet. The state is set without
    // notification, so nothing is written back.
    muteButton.setToggleState (settings == nullptr || settings->getBoolValue (StandaloneSettingsKeys::tunerMutesOutput, true), juce::dontSendNotification);
    muteButton.setColour (juce::ToggleButton::textColourId, StagePalette::brightText);
    muteButton.onClick = [this]
    {
        if (settings != nullptr)
            settings->setValue (StandaloneSettingsKeys::tunerMutesOutput, mutesOutput());
        // Applied at once, so the tick box also works while the tuner is open.
        applyMute();
    };
    addAndMakeVisible (muteButton);

    closeButton.onClick = [this] { close(); };
    addAndMakeVisible (closeButton);
}

TunerPanel::~TunerPanel()
{
    stopTimer();
    // The panel can be destroyed while open, so the tap is released here too, but without calling
    // onOpenChanged as close() does.
    tap.tunerFeed.setListening (false);
    tap.outputMute.setMuted (false);
}

void TunerPanel::open()
{
    if (isOpen())
        return;

    // Samples left from before are dropped and the detector is reset, so an old note cannot appear
    // when the panel opens again.
    tap.tunerFeed.discardWaiting();
    tap.tunerFeed.setListening (true);
    if (detector != nullptr)
        detector->reset();
    shown = {};
    looksWithoutPitch = 0;
    // Must follow setListening(true), because applyMute() mutes only while the feed is listening.
    applyMute();

    setVisible (true);
    toFront (false);
    startTimer (lookIntervalMs);

    // Called last, so a listener that asks isOpen() sees the new state.
    if (onOpenChanged != nullptr)
        onOpenChanged();
}

void TunerPanel::close()
{
    if (! isOpen())
        return;

    stopTimer();
    tap.tunerFeed.setListening (false);
    // Unmutes whatever the tick box says; its choice stays for the next opening.
    tap.outputMute.setMuted (false);
    setVisible (false);

    if (onOpenChanged != nullptr)
        onOpenChanged();
}

void TunerPanel::applyMute()
{
    tap.outputMute.setMuted (tap.tunerFeed.isListening() && mutesOutput());
}

void TunerPanel::listen()
{
    const auto rate = sampleRate != nullptr ? sampleRate() : 0.0;
    // A detector is built for one sample rate, so a changed rate needs a new one, which starts
    // without the samples heard so far. A rate of zero or less builds none and leaves an existing
    // one in place.
    if (rate > 0.0 && (detector == nullptr || ! juce::approximatelyEqual (rate, detectorRate)))
    {
        detector = std::make_unique<amp_dsp::PitchDetector> (rate);
        detectorRate = rate;
    }

    // Reads until the feed is empty, so the estimate uses the newest sound. At 48 kHz a 33 ms look
    // brings about 1584 samples, which fit one read. Without a detector they are still read and
    // dropped, so no backlog grows.
    for (;;)
    {
        const auto count = tap.tunerFeed.read (incoming.data(), incomingBlock);
        if (count == 0)
            break;
        if (detector != nullptr)
            detector->push (incoming.data(), count);
    }

    const auto reading = detector != nullptr ? detector->estimate() : amp_dsp::PitchDetector::Estimate {};

    if (reading.hasPitch)
    {
        // A found pitch replaces the reading and restarts the count. Without one, the last note
        // stays for 15 looks and the sixteenth clears it, so short gaps do not make the display
        // flicker.
        shown = reading;
        looksWithoutPitch = 0;
    }
    else if (++looksWithoutPitch > holdFadedNoteLooks)
    {
        shown = {};
    }

    repaint();
}

juce::Rectangle<float> TunerPanel::panelArea() const
{
    return getLocalBounds().toFloat().reduced (12.0f);
}

juce::Rectangle<float> TunerPanel::scaleArea() const
{
    const auto panel = panelArea();
    // The 60 pixels at each side leave room for the end labels, which are 60 wide and centred on
    // the ends of the scale.
    return { panel.getX() + 60.0f, panel.getY() + 318.0f, panel.getWidth() - 120.0f, 64.0f };
}

float TunerPanel::xOfCents (double cents) const
{
    const auto scale = scaleArea();
    // Maps -50 to 50 cents onto the scale and holds anything beyond at its ends. On a scale 800
    // wide, 0 lies 400 from the left and 25 lies at 600.
    return scale.getX() + scale.getWidth() * (float) (juce::jlimit (-50.0, 50.0, cents) + 50.0) / 100.0f;
}

void TunerPanel::resized()
{
    const auto panel = panelArea().toNearestInt();
    muteButton.setBounds (panel.getX() + 24, panel.getBottom() - 44, 300, 26);
    closeButton.setBounds (panel.getRight() - 24 - 110, panel.getBottom() - 48, 110, 32);
}

void TunerPanel::mouseDown (const juce::MouseEvent& event)
{
    // A click beside the panel closes the tuner, as the bar's button does.
    if (! panelArea().contains (event.position))
        close();
}

void TunerPanel::paint (juce::Graphics& g)
{
    g.fillAll (StagePalette::veil);

    const auto panel = panelArea();
    g.setColour (StagePalette::panel);
    g.fillRoundedRectangle (panel, 10.0f);
    g.setColour (StagePalette::border);
    g.drawRoundedRectangle (panel, 10.0f, 1.0f);

    g.setColour (StagePalette::dimText);
    g.setFont (AmpFonts::make (14.0f, juce::Font::bold));
    g.drawText ("TUNER", panel.withHeight (40.0f).withTrimmedLeft (24.0f), juce::Justification::centredLeft, false);
    g.drawText ("A4 = 440 Hz", panel.withHeight (40.0f).withTrimmedRight (24.0f), juce::Justification::centredRight, false);

    const auto noteArea = juce::Rectangle<float> (panel.getX(), panel.getY() + 36.0f, panel.getWidth(), 170.0f);
    const auto centsArea = juce::Rectangle<float> (panel.getX(), panel.getY() + 210.0f, panel.getWidth(), 90.0f);
    const auto scale = scaleArea();

    const auto hasPitch = shown.hasPitch;
    const auto note = hasPitch ? amp_dsp::ChromaticNote::fromFrequency (shown.frequencyHz) : amp_dsp::ChromaticNote {};
    const auto inTune = hasPitch && std::abs (note.cents) <= inTuneCents;
    // Grey without a pitch, green within 2 cents, the limit included, and amber otherwise.
    const auto colour = ! hasPitch ? StagePalette::dimText : inTune ? StagePalette::good : StagePalette::warm;

    // The bar: its track, the in-tune zone lit while the note is in it, a tick every 10 cents.
    g.setColour (StagePalette::track);
    g.fillRoundedRectangle (scale, 6.0f);
    // The zone spans 4 of the scale's 100 cents: on a width of 800 that is 32 pixels, from 384 to
    // 416.
    const auto zone = juce::Rectangle<float> (xOfCents (-inTuneCents), scale.getY(), xOfCents (inTuneCents) - xOfCents (-inTuneCents), scale.getHeight());
    g.setColour (StagePalette::good.withAlpha (inTune ? 1.0f : 0.45f));
    g.fillRect (zone);

    g.setColour (StagePalette::scale);
    for (int cents = -50; cents <= 50; cents += 10)
    {
        // The zone already marks the middle, so it gets no tick. The two ends get full height and
        // the others 40 percent, 25.6 of 64 pixels.
        if (cents == 0)
            continue;
        const auto height = cents % 50 == 0 ? scale.getHeight() : scale.getHeight() * 0.4f;
        g.fillRect (juce::Rectangle<float> (xOfCents (cents) - 1.0f, scale.getCentreY() - height / 2.0f, 2.0f, height));
    }

    g.setColour (StagePalette::caption);
    g.setFont (AmpFonts::make (16.0f, juce::Font::bold));
    // The plus sign is added by hand, since a converted number carries only a minus.
    for (int cents : { -50, -25, 0, 25, 50 })
        g.drawText (cents > 0 ? "+" + juce::String (cents) : juce::String (cents),
                    juce::Rectangle<float> (xOfCents (cents) - 30.0f, scale.getBottom() + 4.0f, 60.0f, 22.0f), juce::Justification::centred, false);

    if (! hasPitch)
    {
        g.setColour (StagePalette::dimText);
        g.setFont (AmpFonts::make (120.0f, juce::Font::bold));
        g.drawText (juce::String::fromUTF8 ("\xe2\x80\x94"), noteArea, juce::Justification::centred, false);
        g.setFont (AmpFonts::make (22.0f, juce::Font::plain));
        g.drawText ("Play a single note", centsArea, juce::Justification::centred, false);
        // Everything below needs a note, so the needle, cents and frequency are left out.
        return;
    }

    const auto nameFont = AmpFonts::make (170.0f, juce::Font::bold);
    const auto octaveFont = AmpFonts::make (60.0f, juce::Font::bold);
    const auto nameWidth = nameFont.getStringWidthFloat (note.name());
    const auto octaveText = juce::String (note.octave());
    const auto octaveWidth = octaveFont.getStringWidthFloat (octaveText);
    // Name and octave are centred as one: widths of 120 and 40 start 80 left of the centre. The 2
    // extra pixels in the boxes keep rounding from cutting the text short.
    const auto left = noteArea.getCentreX() - (nameWidth + octaveWidth) / 2.0f;

    g.setColour (colour);
    g.setFont (nameFont);
    g.drawText (note.name(), juce::Rectangle<float> (left, noteArea.getY(), nameWidth + 2.0f, noteArea.getHeight()), juce::Justification::centredLeft, false);
    g.setFont (octaveFont);
    g.drawText (octaveText, juce::Rectangle<float> (left + nameWidth, noteArea.getY() + 80.0f, octaveWidth + 2.0f, 80.0f), juce::Justification::centredLeft, false);

    // The cents as a number large enough to read from a few steps away, the unit beside it.
    const auto centsFont = AmpFonts::make (84.0f, juce::Font::bold);
    const auto unitFont = AmpFonts::make (26.0f, juce::Font::bold);
    const auto centsText = note.centsText();
    const auto centsWidth = centsFont.getStringWidthFloat (centsText);
    // The 12 pixel gap before the unit is part of this width, so number, gap and unit are centred
    // together.
    const auto unitWidth = unitFont.getStringWidthFloat ("cents") + 12.0f;
    const auto centsLeft = centsArea.getCentreX() - (centsWidth + unitWidth) / 2.0f;
    g.setFont (centsFont);
    g.drawText (centsText, centsArea.withX (centsLeft).withWidth (centsWidth + 2.0f), juce::Justification::centredLeft, false);
    g.setColour (StagePalette::dimText);
    g.setFont (unitFont);
    g.drawText ("cents", centsArea.withX (centsLeft + centsWidth + 12.0f).withWidth (unitWidth).withTrimmedTop (30.0f), juce::Justification::centredLeft, false);

    g.setColour (colour);
    const auto needleX = xOfCents (note.cents);
    // The needle is 8 pixels wide, centred on its position, and drawn after the zone and ticks so
    // that it covers them. It stands out 10 pixels above and below the scale.
    g.fillRoundedRectangle (juce::Rectangle<float> (needleX - 4.0f, scale.getY() - 10.0f, 8.0f, scale.getHeight() + 20.0f), 3.0f);

    g.setColour (StagePalette::caption);
    g.setFont (AmpFonts::make (18.0f, juce::Font::plain));
    // The scale's labels end 26 pixels below it, so starting at 30 keeps the frequency clear of
    // them.
    g.drawText (juce::String (shown.frequencyHz, 2) + " Hz", juce::Rectangle<float> (scale.getX(), scale.getBottom() + 30.0f, scale.getWidth(), 24.0f),
                juce::Justification::centredRight, false);
}

} // namespace amp_ui
