#pragma once

#include "framework/standalone/liveaudio/LiveAudioTap.h"
#include "framework/tuner/PitchDetector.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace amp_ui
{

/** The tuner, filling the editor's area while it is open, readable from a few steps away: the
    note with its octave, the cents as a large number, a bar from -50 to +50 cents with its
    needle and the in-tune zone of +-2 cents lit green while the note is in it, and the
    frequency. While open it listens to the
    input through the tap, thirty times a second on the message thread, and mutes the output
    unless the user turned that off (kept in the settings, StandaloneSettingsKeys::tunerMutesOutput). */
class TunerPanel : public juce::Component,
                   private juce::Timer
{
public:
    /** The sample rate is asked for at every look, so a device change is followed; the
        settings may be null. */
    TunerPanel (LiveAudioTap& tap, std::function<double()> sampleRate, juce::PropertySet* settings);
    ~TunerPanel() override;

    void open();
    void close();
    bool isOpen() const noexcept { return isVisible(); }

    bool mutesOutput() const noexcept { return muteButton.getToggleState(); }

    /** Takes what the input brought since the last look and reads it; the timer does this. */
    void listen();

    /** The latest reading; a note that just faded stays shown for half a second. */
    const amp_dsp::PitchDetector::Estimate& getReading() const noexcept { return shown; }

    /** Called after the panel opened or closed. */
    std::function<void()> onOpenChanged;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;

private:
    void timerCallback() override { listen(); }
    void applyMute();
    juce::Rectangle<float> panelArea() const;
    juce::Rectangle<float> scaleArea() const;
    float xOfCents (double cents) const;

    LiveAudioTap& tap;
    std::function<double()> sampleRate;
    juce::PropertySet* settings;
    std::unique_ptr<amp_dsp::PitchDetector> detector;
    double detectorRate = 0.0;
    std::vector<float> incoming;
    amp_dsp::PitchDetector::Estimate shown;
    int looksWithoutPitch = 0;
    juce::ToggleButton muteButton { "Mute the output while tuning" };
    juce::TextButton closeButton { "Close" };
};

} // namespace amp_ui
