#pragma once

#include "framework/standalone/StageWindow.h"
#include "framework/standalone/TerminationSignalForwarder.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <memory>

namespace amp_ui
{

/** The desktop application around JUCE's standalone plug-in wrapper: its settings file, the
    start-up choice of audio device, the window with the stage bar, the status line in the
    window title and the quit and shutdown order. */
class QuellornStandaloneApp : public juce::JUCEApplication,
                              public juce::ChangeListener
{
public:
    QuellornStandaloneApp();
    ~QuellornStandaloneApp() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void updateTitle();

    std::unique_ptr<juce::PropertiesFile> userSettings;
    std::unique_ptr<StageWindow> mainWindow;
    std::unique_ptr<TerminationSignalForwarder> terminationSignal;
};

} // namespace amp_ui
