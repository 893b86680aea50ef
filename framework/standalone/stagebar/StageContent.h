#pragma once

#include "framework/processor/AmpPluginProcessorBase.h"
#include "framework/processor/CabinetSource.h"
#include "framework/standalone/MutedInputNotice.h"
#include "framework/standalone/ProcessorLatencyWatcher.h"
#include "framework/standalone/input/InputSelection.h"
#include "framework/standalone/liveaudio/LiveAudioTap.h"
#include "framework/standalone/midi/MidiControl.h"
#include "framework/standalone/midi/MidiInputRelay.h"
#include "framework/presets/PresetLibrary.h"
#include "framework/standalone/stagebar/ABCompare.h"
#include "framework/standalone/stagebar/ControlHistory.h"
#include "framework/standalone/stagebar/PresetSession.h"
#include "framework/standalone/stagebar/StageBar.h"
#include "framework/standalone/stagebar/TunerPanel.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <functional>
#include <memory>

namespace amp_ui
{

/** The application window's content: JUCE's muted-input notice, the stage bar, and the
    processor's editor (unchanged) with the tuner shown over it when open; the notice, the bar
    and the tuner are drawn at the editor's zoom. It owns what the bar drives: the presets, the
    undo history (where a user file the editor loads into a cabinet slot is one step), the A/B
    compare and MIDI control, whose inputs it takes from the device manager while it lives; a
    program change chooses the preset of its number in the list (0 the first). It lives as long
    as its processor. */
class StageContent : public juce::Component
{
public:
    /** What the application around the stage provides. */
    struct Services
    {
        AmpPluginProcessorBase& processor;
        PresetLibrary presetLibrary;
        LiveAudioTap& tap;
        juce::PropertySet* settings = nullptr;
        juce::Value muteInput;                         // the holder's "input muted" flag
        std::function<void()> showAudioSettings;
        juce::AudioDeviceManager* devices = nullptr;  // the MIDI inputs, when there is a device manager
        std::function<void()> onLatencyChanged;       // the processor reported a new latency
        InputSelection* input = nullptr;              // the input choice, where the application offers one
    };

    explicit StageContent (Services services);
    ~StageContent() override;

    /** Where MIDI input arrives; the device manager's enabled inputs call it. */
    juce::MidiInputCallback& getMidiInput() noexcept { return midiRelay; }

    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    void childBoundsChanged (juce::Component* child) override;

private:
    void updateSize();
    float editorZoom() const;
    void recordCabinetLoad (amp_dsp::DualIRLoader::Slot slot, const CabinetSource& before);

    Services services;
    ControlHistory history;
    PresetSession presets;
    ABCompare compare;
    MidiControl midi;
    MidiInputRelay midiRelay;
    ProcessorLatencyWatcher latencyWatcher;
    MutedInputNotice notice;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    StageBar bar;
    TunerPanel tuner;
    juce::TooltipWindow tooltips { this };
};

} // namespace amp_ui
