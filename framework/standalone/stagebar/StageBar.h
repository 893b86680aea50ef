#pragma once

#include "framework/standalone/liveaudio/LiveAudioTap.h"
#include "framework/standalone/midi/MidiControl.h"
#include "framework/standalone/stagebar/ABCompare.h"
#include "framework/standalone/stagebar/ControlHistory.h"
#include "framework/standalone/stagebar/LevelMeter.h"
#include "framework/standalone/stagebar/PresetSelector.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace amp_ui
{

/** The strip above the editor in the application window, left to right: the preset section,
    undo and redo, the A/B compare, MIDI learn with its bindings menu, the tuner button, and the
    input and output meters. Each button acts on the object behind it; the bar follows them. */
class StageBar : public juce::Component,
                 private juce::Timer
{
public:
    static constexpr int height = 44;

    StageBar (PresetSession& presets, ControlHistory& history, ABCompare& compare, MidiControl& midi, LiveAudioTap& tap);
    ~StageBar() override;

    /** Called when the tuner button is clicked. */
    std::function<void()> onTunerClicked;

    /** The tuner button shows whether the tuner is open. */
    void setTunerShown (bool isShown);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void timerCallback() override;
    void refreshButtons();
    void showMidiMenu();

    ControlHistory& history;
    ABCompare& compare;
    MidiControl& midi;
    LiveAudioTap& tap;

    PresetSelector presetSelector;
    juce::TextButton undoButton { "UNDO" }, redoButton { "REDO" };
    juce::TextButton aButton { "A" }, bButton { "B" }, copyButton { "A>B" };
    juce::TextButton learnButton { "MIDI LEARN" }, midiMenuButton;
    juce::TextButton tunerButton { "TUNER" };
    LevelMeter inputMeter { "IN" }, outputMeter { "OUT" };
    double lastMeterUpdate = 0.0;
};

} // namespace amp_ui
