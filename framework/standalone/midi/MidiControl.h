#pragma once

#include "framework/standalone/midi/MidiBindings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace amp_ui
{

/** What MIDI does in the application: a program change chooses a preset, a learned controller
    moves its control, and learning binds a controller to a control.

    Learning: start it, move a control (the last one moved is the one), then send a controller;
    the controller is bound and learning ends. Controllers do not move anything while learning.
    The bindings live in the settings file (StandaloneSettingsKeys::midiBindings) and are written at every change.
    Message thread only (MidiInputRelay brings the messages there). */
class MidiControl : private juce::AudioProcessorListener
{
public:
    /** The settings may be null: the bindings then last as long as this object. */
    MidiControl (juce::AudioProcessor& processor, juce::PropertySet* settings);
    ~MidiControl() override;

    void handle (const juce::MidiMessage& message);

    void startLearning();
    void stopLearning();
    bool isLearning() const noexcept { return learning; }

    /** The control that learning has chosen so far, or null. */
    juce::RangedAudioParameter* getLearnTarget() const noexcept { return learnTarget; }

    const MidiBindings& getBindings() const noexcept { return bindings; }
    void forget (const MidiBinding& binding);
    void forgetAll();

    /** The parameter a binding moves, or null when this processor has none of that ID. */
    juce::RangedAudioParameter* parameterFor (const MidiBinding& binding) const;

    /** Called with the program number (0 .. 127) of a program change. */
    std::function<void (int)> onProgramChange;

    /** Called when learning starts, chooses a control, binds or stops, and when bindings change. */
    std::function<void()> onChange;

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex) override;

    void controlMoved (int parameterIndex);
    void controllerArrived (int channel, int controller, int value);
    void store();
    void changed();

    juce::AudioProcessor& processor;
    juce::PropertySet* settings;
    MidiBindings bindings;
    bool learning = false;
    bool applyingController = false;
    juce::RangedAudioParameter* learnTarget = nullptr;
};

} // namespace amp_ui
