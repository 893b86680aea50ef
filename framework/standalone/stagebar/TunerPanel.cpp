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
    constexpr int incomingBlock = 4096;
    constexpr int holdFadedNoteLooks = 15;  // half a second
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

    muteButton.setToggleState (settings == nullptr || settings->getBoolValue (StandaloneSettingsKeys::tunerMutesOutput, true), juce::dontSendNotification);
    muteButton.setColour (juce::ToggleButton::textColourId, StagePalette::brightText);
    muteButton.onClick = [this]
    {
        if (settings != nullptr)
            settings->setValue (StandaloneSettingsKeys::tunerMutesOutput, mutesOutput());
        applyMute();
    };
    addAndMakeVisible (muteButton);

    closeButton.onClick = [this] { close(); };
    addAndMakeVisible (closeButton);
}

TunerPanel::~TunerPanel()
{
    stopTimer();
    tap.tunerFeed.setListening (false);
    tap.outputMute.setMuted (false);
}

void TunerPanel::open()
{
    if (isOpen())
        return;

    tap.tunerFeed.discardWaiting();
    tap.tunerFeed.setListening (true);
    if (detector != nullptr)
        detector->reset();
    shown = {};
    looksWithoutPitch = 0;
    applyMute();

    setVisible (true);
    toFront (false);
    startTimer (lookIntervalMs);

    if (onOpenChanged != nullptr)
        onOpenChanged();
}

void TunerPanel::close()
{
    if (! isOpen())
        return;

    stopTimer();
    tap.tunerFeed.setListening (false);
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
    if (rate > 0.0 && (detector == nullptr || ! juce::approximatelyEqual (rate, detectorRate)))
    {
        detector = std::make_unique<amp_dsp::PitchDetector> (rate);
        detectorRate = rate;
    }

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
    return getLocalBounds().toFloat().withSizeKeepingCentre (560.0f, 320.0f);
}

void TunerPanel::resized()
{
    const auto panel = panelArea().toNearestInt();
    muteButton.setBounds (panel.getX() + 24, panel.getBottom() - 44, 300, 26);
    closeButton.setBounds (panel.getRight() - 24 - 90, panel.getBottom() - 44, 90, 26);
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
    g.setFont (AmpFonts::make (12.0f, juce::Font::bold));
    g.drawText ("TUNER", panel.withHeight (34.0f).withTrimmedLeft (24.0f), juce::Justification::centredLeft, false);
    g.drawText ("A4 = 440 Hz", panel.withHeight (34.0f).withTrimmedRight (24.0f), juce::Justification::centredRight, false);

    const auto noteArea = juce::Rectangle<float> (panel.getX(), panel.getY() + 30.0f, panel.getWidth(), 120.0f);
    const auto scale = juce::Rectangle<float> (panel.getX() + 40.0f, panel.getY() + 170.0f, panel.getWidth() - 80.0f, 36.0f);

    // The scale: a tick every 10 cents, longer at the centre.
    g.setColour (StagePalette::scale);
    for (int cents = -50; cents <= 50; cents += 10)
    {
        const auto x = scale.getX() + scale.getWidth() * (float) (cents + 50) / 100.0f;
        const auto height = cents == 0 ? scale.getHeight() : scale.getHeight() * 0.45f;
        g.fillRect (juce::Rectangle<float> (x - 0.5f, scale.getCentreY() - height / 2.0f, cents == 0 ? 2.0f : 1.0f, height));
    }

    g.setFont (AmpFonts::make (11.0f, juce::Font::plain));
    g.drawText ("-50", scale.withWidth (40.0f).translated (-20.0f, 24.0f), juce::Justification::centred, false);
    g.drawText ("+50", scale.withLeft (scale.getRight() - 20.0f).withWidth (40.0f).translated (0.0f, 24.0f), juce::Justification::centred, false);

    if (! shown.hasPitch)
    {
        g.setColour (StagePalette::dimText);
        g.setFont (AmpFonts::make (64.0f, juce::Font::bold));
        g.drawText (juce::String::fromUTF8 ("\xe2\x80\x94"), noteArea, juce::Justification::centred, false);
        g.setFont (AmpFonts::make (13.0f, juce::Font::plain));
        g.drawText ("Play a single note", scale.translated (0.0f, 44.0f).withHeight (20.0f), juce::Justification::centred, false);
        return;
    }

    const auto note = amp_dsp::ChromaticNote::fromFrequency (shown.frequencyHz);
    const auto colour = std::abs (note.cents) <= inTuneCents ? StagePalette::good : StagePalette::warm;

    const auto nameFont = AmpFonts::make (96.0f, juce::Font::bold);
    const auto octaveFont = AmpFonts::make (34.0f, juce::Font::bold);
    const auto nameWidth = nameFont.getStringWidthFloat (note.name());
    const auto octaveText = juce::String (note.octave());
    const auto octaveWidth = octaveFont.getStringWidthFloat (octaveText);
    const auto left = noteArea.getCentreX() - (nameWidth + octaveWidth) / 2.0f;

    g.setColour (colour);
    g.setFont (nameFont);
    g.drawText (note.name(), juce::Rectangle<float> (left, noteArea.getY(), nameWidth + 2.0f, noteArea.getHeight()), juce::Justification::centredLeft, false);
    g.setFont (octaveFont);
    g.drawText (octaveText, juce::Rectangle<float> (left + nameWidth, noteArea.getY() + 50.0f, octaveWidth + 2.0f, 50.0f), juce::Justification::centredLeft, false);

    const auto needleX = scale.getX() + scale.getWidth() * (float) (juce::jlimit (-50.0, 50.0, note.cents) + 50.0) / 100.0f;
    g.fillRoundedRectangle (juce::Rectangle<float> (needleX - 2.5f, scale.getY() - 6.0f, 5.0f, scale.getHeight() + 12.0f), 2.0f);

    g.setColour (StagePalette::brightText);
    g.setFont (AmpFonts::make (15.0f, juce::Font::bold));
    g.drawText (note.centsText() + " cents    " + juce::String (shown.frequencyHz, 2) + " Hz",
                scale.translated (0.0f, 44.0f).withHeight (20.0f), juce::Justification::centred, false);
}

} // namespace amp_ui
