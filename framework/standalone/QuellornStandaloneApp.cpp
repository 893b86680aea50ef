/*
 * Runs the desktop application around one main window, from start-up to exit. Start-up notes what
 * the settings hold, builds the window, applies the device rule, subscribes to device changes and
 * shows the window last. Device changes and latency reports both end in updateTitle. A quit
 * request saves the plug-in state and waits for open dialogs to go before it ends the message
 * loop, and shutdown then takes things down in a fixed order.
 */
#include "framework/standalone/QuellornStandaloneApp.h"

#include "framework/standalone/AudioDeviceRule.h"
#include "framework/standalone/JuceAudioDeviceControl.h"
#include "framework/standalone/StandaloneSettingsKeys.h"
#include "framework/standalone/StandaloneSettingsOptions.h"
#include "framework/standalone/StatusLine.h"

namespace amp_ui
{

namespace
{
    constexpr int quitRetryDelayMs = 100;
}

QuellornStandaloneApp::QuellornStandaloneApp()
    : userSettings (StandaloneSettingsOptions::open())
{
}

QuellornStandaloneApp::~QuellornStandaloneApp()
{
    // The window uses the settings without owning them, so it has to go while userSettings still
    // exists.
    mainWindow.reset();
}

const juce::String QuellornStandaloneApp::getApplicationName() { return "Ostravel"; }
const juce::String QuellornStandaloneApp::getApplicationVersion() { return "1.0.0"; }

void QuellornStandaloneApp::initialise (const juce::String&)
{
    // Set up before the display check, so a termination request also ends a run that has no
    // window.
    terminationSignal = std::make_unique<TerminationSignalForwarder> ([this] { systemRequestedQuit(); });

    // Without a display no window is built and mainWindow stays null, which is why the quit and
    // shutdown paths test it.
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        return;

    auto* settings = userSettings.get();
    // Both flags are read before the window exists, because building it opens the device with
    // these same settings. A saved setup that does not parse as XML counts as none.
    const auto hasSavedAudioSetup = settings != nullptr && settings->getXmlValue (StandaloneSettingsKeys::audioSetup) != nullptr;
    const auto upgradedToAsioDefault = settings != nullptr && settings->getBoolValue (StandaloneSettingsKeys::upgradedToAsioDefault, false);

    // The window builds its plug-in holder, which opens the device; the window stays hidden
    // until the device rule has run and the title is set.
    mainWindow = std::make_unique<StageWindow> (
        getApplicationName(),
        juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
        settings);

    auto* holder = &mainWindow->getPluginHolder();
    JuceAudioDeviceControl devices (holder->deviceManager, [holder] { holder->saveAudioDeviceState(); });
    AudioDeviceRule (devices, AudioDeviceTypeNames::forThisPlatform())
        .apply (settings, hasSavedAudioSetup, upgradedToAsioDefault);

    // The device manager lives in the window's holder, so shutdown has to remove this listener
    // before it destroys the window.
    holder->deviceManager.addChangeListener (this);
    mainWindow->onLatencyChanged = [this] { updateTitle(); };
    updateTitle();
    mainWindow->setVisible (true);
}

void QuellornStandaloneApp::shutdown()
{
    if (mainWindow != nullptr)
        mainWindow->getPluginHolder().deviceManager.removeChangeListener (this);

    mainWindow.reset();
    terminationSignal.reset();
    // Saving comes after the window is gone because its destructor still writes the window
    // position into these settings.
    userSettings->saveIfNeeded();
}

void QuellornStandaloneApp::systemRequestedQuit()
{
    // The delayed retry enters this method again, so the state is saved afresh on that pass too.
    if (mainWindow != nullptr)
        mainWindow->getPluginHolder().savePluginState();

    // A dialog or menu that was open has just been dismissed; quit once it has gone.
    if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
    {
        juce::Timer::callAfterDelay (quitRetryDelayMs, []
        {
            // The application is looked up when the timer fires instead of being captured, since
            // it may have ended by then.
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
        });

        return;
    }

    quit();
}

void QuellornStandaloneApp::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateTitle();
}

void QuellornStandaloneApp::updateTitle()
{
    if (mainWindow == nullptr)
        return;

    auto& holder = mainWindow->getPluginHolder();
    mainWindow->setName (StatusLine::text (StatusLine::read (holder.deviceManager, holder.processor.get())));
}

} // namespace amp_ui

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new amp_ui::QuellornStandaloneApp();
}
