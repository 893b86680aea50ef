#pragma once

#include "framework/standalone/TappedPluginHolder.h"
#include "framework/standalone/liveaudio/LiveAudioTap.h"
#include "framework/standalone/stagebar/StageContent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace amp_ui
{

/** The application's main window: JUCE's standalone window as it is (title bar with the
    "Options" button and its menu, the settings dialog, the muted-input notice, the saved
    position), with the stage bar between the title bar and the editor. JUCE's own window
    builds its plug-in holder itself and cannot hold the strip, so this one holds JUCE's holder
    (with the stage bar's tap) and a content of its own. */
class StageWindow : public juce::DocumentWindow
{
public:
    /** The settings are not owned. Creating the window opens the audio device; it is shown by
        the application once its title is set. */
    StageWindow (const juce::String& title, juce::Colour background, juce::PropertySet* settings);
    ~StageWindow() override;

    juce::StandalonePluginHolder& getPluginHolder() noexcept { return *pluginHolder; }

    /** Called on the message thread when the processor reports a new latency. */
    std::function<void()> onLatencyChanged;

    void closeButtonPressed() override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    void showOptionsMenu();
    void resetToDefaultState();
    void createContent();
    void placeFromSettings();

    LiveAudioTap tap;
    std::unique_ptr<TappedPluginHolder> pluginHolder;
    juce::TextButton optionsButton { "Options" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StageWindow)
};

} // namespace amp_ui
