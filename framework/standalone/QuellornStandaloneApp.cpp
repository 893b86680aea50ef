#include "framework/standalone/QuellornStandaloneApp.h"

namespace amp_ui
{

QuellornStandaloneApp::QuellornStandaloneApp()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Ostravel";
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    appProperties.setStorageParameters (options);
}

QuellornStandaloneApp::~QuellornStandaloneApp()
{
    mainWindow.reset();
}

const juce::String QuellornStandaloneApp::getApplicationName() { return "Ostravel"; }
const juce::String QuellornStandaloneApp::getApplicationVersion() { return "1.0.0"; }

void QuellornStandaloneApp::initialise (const juce::String&)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        return;

    mainWindow = std::make_unique<juce::StandaloneFilterWindow> (
        getApplicationName(),
        juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
        appProperties.getUserSettings(),
        false);
    mainWindow->setVisible (true);
}

void QuellornStandaloneApp::shutdown()
{
    mainWindow.reset();
    appProperties.saveIfNeeded();
}

void QuellornStandaloneApp::systemRequestedQuit()
{
    if (mainWindow != nullptr && mainWindow->pluginHolder != nullptr)
        mainWindow->pluginHolder->savePluginState();

    quit();
}

} // namespace amp_ui

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new amp_ui::QuellornStandaloneApp();
}
