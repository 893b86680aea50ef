#pragma once

#include "framework/editor/AmpEditorPanel.h"
#include "framework/editor/AspectFitConstrainer.h"
#include "framework/editor/ZoomMemory.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace amp_ui
{

/** The editor every product shows: its 940 x 560 face (AmpEditorPanel) drawn at one zoom, from
    75 % to 200 %, by a single transform on the face, so that everything is drawn afresh at the
    zoomed size and 100 % is the face itself, pixel for pixel. A host's own scale factor is the
    editor's transform, around it, and multiplies the zoom.

    The zoom follows the editor's size, which keeps the face's proportions: the host's window
    (which it fits inside) or the editor's bottom-right corner resize it, and a right click on the face's background offers
    the steps of EditorZoom. The zoom a user gives it is remembered in the editor settings file,
    where every new editor takes it from. */
class AmpEditorBase : public juce::AudioProcessorEditor,
                      private juce::Timer
{
public:
    /** The settings file holds the chooser's folder and the zoom; when it is no file, the user's
        own (EditorSettingsFile::defaultFor) is used. */
    AmpEditorBase (AmpPluginProcessorBase& processorToEdit, const juce::String& productTitle, const juce::String& productSubtitle,
                   const AmpTheme& productTheme, const std::vector<AmpKnobSpec>& knobs,
                   const juce::File& settingsFile = {});
    ~AmpEditorBase() override;

    AmpEditorPanel& getPanel() noexcept { return panel; }

    float getZoom() const noexcept { return zoom; }

    /** Draws the editor at this zoom (limited to EditorZoom's range), without remembering it. */
    void setZoom (float newZoom);

    /** What the zoom menu's choice does: draws the editor at the zoom and remembers it. */
    void chooseZoom (float newZoom);

    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;

private:
    void showZoomMenu();
    void timerCallback() override;

    const juce::File settingsFile;
    AspectFitConstrainer constrainer;
    AmpEditorPanel panel;
    const ZoomMemory zoomMemory;
    float zoom = 1.0f;
    bool settingZoom = false;  // a zoom set by code, not by the user's resizing

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmpEditorBase)
};

} // namespace amp_ui
