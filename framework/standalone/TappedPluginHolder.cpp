/*
 * Stands between the audio device and JUCE's processor player, so that the player sees only the
 * chosen inputs. A choice is stored, set on the routing and followed by a new device-start call
 * that lays out the processor for the new channel count. Each audio block is then routed, muted if
 * asked, shown to the tap, played, and passed through the tap again. The device-start and block
 * callbacks must agree on the channel count, and both take it from the routing's source.
 */
#include "framework/standalone/TappedPluginHolder.h"

#include "framework/presets/PresetFile.h"
#include "framework/untrusted/UntrustedFile.h"

namespace amp_ui
{

TappedPluginHolder::TappedPluginHolder (juce::PropertySet* settingsToUse, LiveAudioTap& tapToFeed)
    : TapReference { tapToFeed },
      juce::StandalonePluginHolder (settingsToUse, false, {}, nullptr, {}, false)
{
    // JUCE's constructor started the device before these callbacks were this class's.
    playChosenInputs (InputChoice::load (settings.get()));
}

TappedPluginHolder::~TappedPluginHolder()
{
    deviceManager.closeAudioDevice();
}

int TappedPluginHolder::numDeviceInputs() const
{
    // Counts the enabled channels, not the highest one: a device with inputs 1 and 3 active gives
    // 2.
    auto* device = deviceManager.getCurrentAudioDevice();
    return device != nullptr ? device->getActiveInputChannels().countNumberOfSetBits() : 0;
}

void TappedPluginHolder::choose (InputSource source)
{
    // The choice is saved as asked for, even if the current device has too few inputs to play it.
    InputChoice::save (settings.get(), source);
    playChosenInputs (source);
}

void TappedPluginHolder::playChosenInputs (InputSource source)
{
    // The device manager holds this lock around every block, so the processor is laid out
    // again between two blocks, as at a device start.
    const juce::ScopedLock noBlockMeanwhile (deviceManager.getAudioCallbackLock());
    // The source is set first because audioDeviceAboutToStart reads it. With no device open this
    // is all that happens, and the next device start picks the source up.
    routing.setSource (source);

    if (auto* device = deviceManager.getCurrentAudioDevice())
        audioDeviceAboutToStart (device);
}

void TappedPluginHolder::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    const auto deviceInputs = device->getActiveInputChannels().countNumberOfSetBits();
    // The count can be lower than the choice suggests: stereo on a device with one active input
    // feeds one channel.
    chosenInputs.show (*device, InputChoice::channelsFed (routing.getSource(), deviceInputs));

    // As JUCE's holder does, with the chosen inputs in place of the device's.
    emptyBuffer.setSize (chosenInputs.getActiveInputChannels().countNumberOfSetBits(), device->getCurrentBufferSizeSamples());
    emptyBuffer.clear();
    // The player gets chosenInputs in place of the device, since it derives the processor's layout
    // from the active channels it is shown.
    player.audioDeviceAboutToStart (&chosenInputs);
    player.setMidiOutput (deviceManager.getDefaultMidiOutput());
}

void TappedPluginHolder::askUserToLoadStateFile()
{
    // Kept in a member because the dialog runs after this method has returned and the chooser must
    // live until then.
    stateFileChooser = std::make_unique<juce::FileChooser> (TRANS ("Load a saved state"), getLastFile());

    stateFileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                   [this] (const juce::FileChooser& chooser)
    {
        // A cancelled dialog yields an empty File; the last-used file and the processor then stay
        // as they are.
        if (chooser.getResult() == juce::File())
            return;

        setLastFile (chooser);

        juce::MemoryBlock state;
        // The processor receives data only after a read without refusal; otherwise its current
        // state stays in place.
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
    // Only channel pointers are selected here, no samples are copied, and the array lives for this
    // one block.
    InputRouting::Channels chosen {};
    auto numChosen = routing.route (inputChannelData, numInputChannels, chosen);
    const float* const* inputs = chosen.data();

    // JUCE's holder does the same with its feedback mute before handing the block to its player.
    if (muteInput)
    {
        emptyBuffer.clear();
        inputs = emptyBuffer.getArrayOfReadPointers();
        // The pointers now come from emptyBuffer, so the count must not exceed the channels it
        // has.
        numChosen = juce::jmin (numChosen, emptyBuffer.getNumChannels());
    }

    // The capture follows the mute, so a muted input reaches the tap as silence too.
    tap.captureInput (inputs, numChosen, numSamples);
    player.audioDeviceIOCallbackWithContext (inputs, numChosen, outputChannelData, numOutputChannels, numSamples, context);
    tap.processOutput (outputChannelData, numOutputChannels, numSamples);
}

} // namespace amp_ui
