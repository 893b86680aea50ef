/*
 * Shows the product's panel under a scale transform and keeps that scale, the zoom, in step with
 * the editor's size. Both ways of zooming end in resized, which works the zoom out from the pixels
 * it is given: setZoom gets there through setSize, a user or host by resizing. The settingZoom
 * flag tells the two apart, so that a user's resizing is saved by the timer after a pause, while a
 * menu choice is saved at once.
 */
#include "framework/editor/AmpEditorBase.h"

#include "framework/editor/EditorZoom.h"

namespace amp_ui
{

namespace
{
    // A zoom the user resizes to is remembered once the resizing has paused.
    constexpr int rememberResizedZoomAfterMs = 500;

    juce::File settingsFileFor (const juce::File& given, const juce::String& productName)
    {
        return given != juce::File() ? given : EditorSettingsFile::defaultFor (productName);
    }
}

AmpEditorBase::AmpEditorBase (AmpPluginProcessorBase& processorToEdit, const juce::String& productTitle,
                              const juce::String& productSubtitle, const AmpTheme& productTheme,
                              const std::vector<AmpKnobSpec>& knobs, const juce::File& givenSettingsFile)
    : juce::AudioProcessorEditor (processorToEdit),
      settingsFile (settingsFileFor (givenSettingsFile, processorToEdit.getName())),
      panel (processorToEdit, productTitle, productSubtitle, productTheme, knobs, settingsFile),
      zoomMemory (settingsFile)
{
    // The face's look is the editor's, for the resizing corner and for whatever sits beside it.
    setLookAndFeel (&panel.getLookAndFeel());
    addAndMakeVisible (panel);
    panel.addMouseListener (this, false);

    constrainer.setSizeLimits (juce::roundToInt (AmpEditorPanel::naturalWidth * EditorZoom::minimum),
                               juce::roundToInt (AmpEditorPanel::naturalHeight * EditorZoom::minimum),
                               juce::roundToInt (AmpEditorPanel::naturalWidth * EditorZoom::maximum),
                               juce::roundToInt (AmpEditorPanel::naturalHeight * EditorZoom::maximum));
    constrainer.setFixedAspectRatio ((double) AmpEditorPanel::naturalWidth / AmpEditorPanel::naturalHeight);
    setConstrainer (&constrainer);
    setResizable (true, true);

    setZoom (zoomMemory.remembered());
}

AmpEditorBase::~AmpEditorBase()
{
    // A resize still waiting for its pause is saved now, before the timer goes with the editor.
    if (isTimerRunning())
        timerCallback();

    panel.removeMouseListener (this);
    // The look and feel belongs to the panel, a member destroyed before the Component base that
    // would still point to it.
    setLookAndFeel (nullptr);
}

void AmpEditorBase::setZoom (float newZoom)
{
    // setSize calls resized before it returns, so the flag covers just this change.
    const juce::ScopedValueSetter<bool> byCode (settingZoom, true);
    const auto limited = EditorZoom::limited (newZoom);
    setSize (juce::roundToInt (AmpEditorPanel::naturalWidth * limited), juce::roundToInt (AmpEditorPanel::naturalHeight * limited));
}

void AmpEditorBase::chooseZoom (float newZoom)
{
    setZoom (newZoom);
    // Drops a save still pending from an earlier resize.
    stopTimer();
    zoomMemory.remember (zoom);
}

void AmpEditorBase::resized()
{
    // A host may give a size of other proportions: the face fits inside it.
    const auto fitted = juce::jmin ((float) getWidth() / AmpEditorPanel::naturalWidth,
                                    (float) getHeight() / AmpEditorPanel::naturalHeight);
    // A size of 1880 x 560 gives the smaller of 2 and 1, so a zoom of 1.
    const auto newZoom = EditorZoom::limited (fitted);

    panel.setTransform (juce::AffineTransform::scale (newZoom));

    // Starting a running timer again restarts its wait, so a drag is saved after its last change.
    if (! juce::approximatelyEqual (newZoom, zoom) && ! settingZoom)
        startTimer (rememberResizedZoomAfterMs);

    zoom = newZoom;
}

void AmpEditorBase::mouseDown (const juce::MouseEvent& event)
{
    // The editor's own clicks arrive here as well as the panel's, hence the check on the source.
    if (event.eventComponent == &panel && event.mods.isPopupMenu())
        showZoomMenu();
}

void AmpEditorBase::showZoomMenu()
{
    juce::PopupMenu menu;
    for (size_t i = 0; i < EditorZoom::steps.size(); ++i)
    {
        const auto step = EditorZoom::steps[i];
        menu.addItem ((int) i + 1, juce::String (juce::roundToInt (step * 100.0f)) + " %", true, juce::approximatelyEqual (step, zoom));
    }

    // The call returns at once and the editor may be gone when the choice comes. A result of 0
    // means dismissed, which is why item IDs start at 1.
    menu.showMenuAsync (juce::PopupMenu::Options(), [editor = juce::Component::SafePointer<AmpEditorBase> (this)] (int result)
    {
        if (editor != nullptr && result > 0)
            editor->chooseZoom (EditorZoom::steps[(size_t) result - 1]);
    });
}

void AmpEditorBase::timerCallback()
{
    stopTimer();
    zoomMemory.remember (zoom);
}

} // namespace amp_ui
