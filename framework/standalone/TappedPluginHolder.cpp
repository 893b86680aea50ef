#include "framework/standalone/TappedPluginHolder.h"

#include "framework/presets/PresetFile.h"
#include "framework/untrusted/UntrustedFile.h"

namespace amp_ui
{

TappedPluginHolder::TappedPluginHolder (juce::PropertySet* settingsToUse, LiveAudioTap& tapToFeed)
    : TapReference { tapToFeed },
      juce::StandalonePluginHolder (settingsToUse, false, {}, nullptr, {}, false)
{
}

TappedPluginHolder::~TappedPluginHolder()
{
    deviceManager.closeAudioDevice();
}

void TappedPluginHolder::askUserToLoadStateFile()
{
    stateFileChooser = std::make_unique<juce::FileChooser> (TRANS ("Load a saved state"), getLastFile());

    stateFileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                   [this] (const juce::FileChooser& chooser)
    {
        if (chooser.getResult() == juce::File())
            return;

        setLastFile (chooser);

        juce::MemoryBlock state;
        if (UntrustedFile::read (chooser.getResult(), PresetFile::maximumSize, state) == FileRefusal::none)
        {
            processor->setStateInformation (state.getData(), (int) state.getSize());
            return;
        }

        messageBox = juce::AlertWindow::showScopedAsync (juce::MessageBoxOptions::makeOptionsOk (juce::AlertWindow::WarningIcon,
                                                                                                 TRANS ("Error whilst loading"),
                                                                                                 TRANS ("Couldn't read from the specified file!")),
                                                         nullptr);
    });
}

void TappedPluginHolder::audioDeviceIOCallbackWithContext (const float* const* inputChannelData,
                                                           int numInputChannels,
                                                           float* const* outputChannelData,
                                                           int numOutputChannels,
                                                           int numSamples,
                                                           const juce::AudioIODeviceCallbackContext& context)
{
    // JUCE's holder does the same with its feedback mute before handing the block to its player.
    if (muteInput)
    {
        emptyBuffer.clear();
        inputChannelData = emptyBuffer.getArrayOfReadPointers();
    }

    tap.captureInput (inputChannelData, numInputChannels, numSamples);
    player.audioDeviceIOCallbackWithContext (inputChannelData, numInputChannels, outputChannelData, numOutputChannels, numSamples, context);
    tap.processOutput (outputChannelData, numOutputChannels, numSamples);
}

} // namespace amp_ui
