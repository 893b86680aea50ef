#pragma once

#include "framework/standalone/liveaudio/LiveAudioTap.h"
#include "framework/standalone/midi/MidiControl.h"
#include "framework/standalone/stagebar/ABCompare.h"
#include "framework/standalone/stagebar/ControlHistory.h"
#include "framework/standalone/stagebar/InputChoiceButton.h"
#include "framework/standalone/stagebar/LevelMeter.h"
#include "framework/standalone/stagebar/PresetSelector.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>
#include <memory>

namespace amp_ui
{

/** The strip above the editor in the application window, left to right: the preset section,
    undo and redo, the A/B compare, MIDI learn with its bindings menu, the tuner button, the
    input choice, and the input and output meters. Each button acts on the object behind it;
    the bar follows them. */
class StageBar : public juce::Component,
                 private juce::Timer
{
public:
    static constexpr int height = 60;

    /** What MIDI learn says instead of waiting when no MIDI input would bring a controller. */
    static constexpr const char* noMidiInputHint = "No MIDI input is enabled: Options > Audio/MIDI Settings";

    /** The input selection may be null (no input choice is offered then). */
    StageBar (PresetSession& presets, ControlHistory& history, ABCompare& compare, MidiControl& midi, LiveAudioTap& tap,
              InputSelection* inputSelection);
    ~StageBar() override;

    /** Called when the tuner button is clicked. */
    std::function<void()> onTunerClicked;

    /** Whether a MIDI input is enabled; unset, MIDI learn takes it that one is. */
    std::function<bool()> hasMidiInput;

    /** The tuner button shows whether the tuner is open. */
    void setTunerShown (bool isShown);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void timerCallback() override;
    void refreshButtons();
    void showMidiMenu();
    void toggleLearning();
    void showMidiHint();

    ControlHistory& history;
    ABCompare& compare;
    MidiControl& midi;
    LiveAudioTap& tap;

    PresetSelector presetSelector;
    juce::TextButton undoButton { "UNDO" }, redoButton { "REDO" };
    juce::TextButton aButton { "A" }, bButton { "B" }, copyButton { "A>B" };
    juce::TextButton learnButton { "MIDI LEARN" }, midiMenuButton;
    juce::TextButton tunerButton { "TUNER" };
    InputChoiceButton inputButton;
    LevelMeter inputMeter { "IN", LevelMeter::Scale::labelled }, outputMeter { "OUT", LevelMeter::Scale::ticksOnly };
    std::unique_ptr<juce::BubbleMessageComponent> midiHint;
    double lastMeterUpdate = 0.0;
};

} // namespace amp_ui
