#include "framework/standalone/TappedPluginHolder.h"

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
