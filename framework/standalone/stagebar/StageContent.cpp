#include "framework/standalone/stagebar/StageContent.h"

#include "framework/standalone/stagebar/StageShortcuts.h"

#include <algorithm>

namespace amp_ui
{

namespace
{
    constexpr int widthWithoutEditor = 940;
}

StageContent::StageContent (Services servicesToUse)
    : services (std::move (servicesToUse)),
      history (services.processor),
      presets (services.processor, services.presetLibrary, history, services.settings),
      compare (services.processor, history),
      midi (services.processor, services.settings),
      midiRelay ([this] (const juce::MidiMessage& message) { midi.handle (message); }),
      latencyWatcher (services.processor, [this] { if (services.onLatencyChanged != nullptr) services.onLatencyChanged(); }),
      notice (services.muteInput, services.showAudioSettings),
      editor (services.processor.createEditorIfNeeded()),
      bar (presets, history, compare, midi, services.tap, services.input),
      tuner (services.tap, [&processor = services.processor] { return processor.getSampleRate(); }, services.settings)
{
    addChildComponent (notice);
    notice.onVisibilityChange = [this] { updateSize(); };

    if (editor != nullptr)
    {
        addAndMakeVisible (*editor);
        bar.setLookAndFeel (&editor->getLookAndFeel());
        tuner.setLookAndFeel (&editor->getLookAndFeel());
    }

    addAndMakeVisible (bar);
    addChildComponent (tuner);

    midi.onProgramChange = [this] (int program) { presets.choose (program); };
    bar.onTunerClicked = [this] { tuner.isOpen() ? tuner.close() : tuner.open(); };
    tuner.onOpenChanged = [this] { bar.setTunerShown (tuner.isOpen()); };

    if (services.devices != nullptr)
    {
        services.devices->addMidiInputDeviceCallback ({}, &midiRelay);
        bar.hasMidiInput = [devices = services.devices]
        {
            const auto inputs = juce::MidiInput::getAvailableDevices();
            return std::any_of (inputs.begin(), inputs.end(), [devices] (const juce::MidiDeviceInfo& input)
            {
                return devices->isMidiInputDeviceEnabled (input.identifier);
            });
        };
    }

    setWantsKeyboardFocus (true);
    updateSize();
}

StageContent::~StageContent()
{
    if (services.devices != nullptr)
        services.devices->removeMidiInputDeviceCallback ({}, &midiRelay);

    bar.setLookAndFeel (nullptr);
    tuner.setLookAndFeel (nullptr);

    if (editor != nullptr)
    {
        services.processor.editorBeingDeleted (editor.get());
        editor.reset();
    }
}

void StageContent::updateSize()
{
    const auto width = editor != nullptr ? editor->getWidth() : widthWithoutEditor;
    const auto editorHeight = editor != nullptr ? editor->getHeight() : 0;
    setSize (width, (notice.isVisible() ? MutedInputNotice::height : 0) + StageBar::height + editorHeight);
    resized();
}

void StageContent::resized()
{
    auto area = getLocalBounds();
    if (notice.isVisible())
        notice.setBounds (area.removeFromTop (MutedInputNotice::height));

    bar.setBounds (area.removeFromTop (StageBar::height));

    if (editor != nullptr)
        editor->setTopLeftPosition (area.getTopLeft());

    tuner.setBounds (area);
}

bool StageContent::keyPressed (const juce::KeyPress& key)
{
    switch (StageShortcuts::actionFor (key))
    {
        case StageShortcuts::Action::undo:       history.undo(); return true;
        case StageShortcuts::Action::redo:       history.redo(); return true;
        case StageShortcuts::Action::closeTuner: if (! tuner.isOpen()) return false; tuner.close(); return true;
        case StageShortcuts::Action::none:       break;
    }

    return false;
}

} // namespace amp_ui
