/*
 * Builds the objects around one processor and its editor, connects them, and derives its own size
 * from the editor's. A zoom change in the editor arrives in childBoundsChanged(), which leads
 * through updateSize() to resized(). Shortcuts, program changes and cabinet loads act on the same
 * history and presets as the bar's buttons. The destructor undoes the connections before the
 * members go.
 */
#include "framework/standalone/stagebar/StageContent.h"

#include "framework/editor/AmpEditorBase.h"
#include "framework/standalone/stagebar/StageShortcuts.h"

#include <algorithm>

namespace amp_ui
{

namespace
{
    constexpr int widthWithoutEditor = 940;
}

// Members are initialised in the order the header declares them, so services comes first and the
// others read from it, not from the moved-from argument. The history must precede the presets and
// the compare, and all of them the bar, which keeps references.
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
        // The look and feel is borrowed from the editor, so the destructor must detach it before
        // the editor is deleted.
        bar.setLookAndFeel (&editor->getLookAndFeel());
        tuner.setLookAndFeel (&editor->getLookAndFeel());
    }

    // The cast gives null for no editor or for another editor type, and cabinet loads are then not
    // recorded.
    if (auto* ampEditor = dynamic_cast<AmpEditorBase*> (editor.get()))
        ampEditor->getPanel().onUserFileLoaded = [this] (amp_dsp::DualIRLoader::Slot slot, const CabinetSource& before)
        {
            recordCabinetLoad (slot, before);
        };

    addAndMakeVisible (bar);
    addChildComponent (tuner);

    midi.onProgramChange = [this] (int program) { presets.choose (program); };
    bar.onTunerClicked = [this] { tuner.isOpen() ? tuner.close() : tuner.open(); };
    // The button follows the tuner's own report, so it is also right when the tuner is closed by
    // Escape or by a click beside its panel.
    tuner.onOpenChanged = [this] { bar.setTunerShown (tuner.isOpen()); };

    if (services.devices != nullptr)
    {
        // An empty identifier subscribes to all enabled MIDI inputs.
        services.devices->addMidiInputDeviceCallback ({}, &midiRelay);
        bar.hasMidiInput = [devices = services.devices]
        {
            // The device list is fetched at each call, so an input plugged in later counts, and
            // one that is enabled but unplugged does not.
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
    // MIDI is disconnected first, so no message can reach the relay while the members are being
    // destroyed.
    if (services.devices != nullptr)
        services.devices->removeMidiInputDeviceCallback ({}, &midiRelay);

    bar.setLookAndFeel (nullptr);
    tuner.setLookAndFeel (nullptr);

    if (editor != nullptr)
    {
        // The processor keeps a pointer to its active editor and must drop it before the editor is
        // deleted.
        services.processor.editorBeingDeleted (editor.get());
        editor.reset();
    }
}

float StageContent::editorZoom() const
{
    const auto* ampEditor = dynamic_cast<const AmpEditorBase*> (editor.get());
    return ampEditor != nullptr ? ampEditor->getZoom() : 1.0f;
}

void StageContent::updateSize()
{
    const auto width = editor != nullptr ? editor->getWidth() : widthWithoutEditor;
    const auto editorHeight = editor != nullptr ? editor->getHeight() : 0;
    const auto stripHeight = (notice.isVisible() ? MutedInputNotice::height : 0) + StageBar::height;
    // The editor's height already includes its zoom, so only the strip is scaled: at zoom 1.5 with
    // no notice, 60 becomes 90, and an editor 600 high gives 690.
    setSize (width, juce::roundToInt ((float) stripHeight * editorZoom()) + editorHeight);
    // setSize() does not lay out again when the size is unchanged, so this call covers a zoom or
    // notice change that leaves it the same.
    resized();
}

void StageContent::resized()
{
    // The notice, bar and tuner are laid out at the editor's natural size and drawn at its zoom.
    const auto zoom = editorZoom();
    // Bounds are set in unscaled units and the transform enlarges them: at zoom 1.5 a width of
    // 1410 is laid out as 940.
    const auto scale = juce::AffineTransform::scale (zoom);
    auto area = juce::Rectangle<int> (juce::roundToInt ((float) getWidth() / zoom), juce::roundToInt ((float) getHeight() / zoom));

    if (notice.isVisible())
    {
        notice.setBounds (area.removeFromTop (MutedInputNotice::height));
        notice.setTransform (scale);
    }

    bar.setBounds (area.removeFromTop (StageBar::height));
    bar.setTransform (scale);

    // The editor scales itself, so only its position is converted: y = 60 becomes 90 at zoom 1.5.
    if (editor != nullptr)
        editor->setTopLeftPosition (area.getTopLeft().toFloat().transformedBy (scale).roundToInt());

    tuner.setBounds (area);
    tuner.setTransform (scale);
}

// resized() moves the editor and so leads back here; the widths agree by then, which ends the
// loop. Without an editor, no child equals the null pointer, so it is not dereferenced.
void StageContent::childBoundsChanged (juce::Component* child)
{
    // The editor's zoom changed its size.
    if (child != editor.get() || editor->getWidth() == getWidth())
        return;

    updateSize();

    // The window grows with this content only after its repaint was asked, which its peer
    // clips to the size it had then.
    getTopLevelComponent()->repaint();
}

void StageContent::recordCabinetLoad (amp_dsp::DualIRLoader::Slot slot, const CabinetSource& before)
{
    // The new source is read here, so this must run after the load. Both sources are copied into
    // the action, which serves undo and redo alike.
    const auto after = CabinetSource::of (services.processor, slot);
    history.recordAction ([this, slot, before, after] (bool forwards)
    {
        (forwards ? after : before).restoreTo (services.processor, slot);
        presets.controlsChanged();
    });
    presets.controlsChanged();
}

bool StageContent::keyPressed (const juce::KeyPress& key)
{
    switch (StageShortcuts::actionFor (key))
    {
        case StageShortcuts::Action::undo:       history.undo(); return true;
        case StageShortcuts::Action::redo:       history.redo(); return true;
        // Escape is consumed only while the tuner is open; otherwise false lets the key travel on
        // to other handlers.
        case StageShortcuts::Action::closeTuner: if (! tuner.isOpen()) return false; tuner.close(); return true;
        case StageShortcuts::Action::none:       break;
    }

    return false;
}

} // namespace amp_ui
