#pragma once

#include "framework/standalone/liveaudio/LiveAudioTap.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace amp_ui
{

/** Holds the tap for TappedPluginHolder as its first base, so that it is there before JUCE's
    holder, whose constructor already starts the device, begins. */
struct TapReference
{
    LiveAudioTap& tap;
};

/** JUCE's plug-in holder with the stage bar's tap on its device callback: the input the
    processor receives (after JUCE's feedback mute) goes to the tap before the processor player
    runs, and the player's output passes through the tap after it. A state file the user loads
    is read as every file from outside is (UntrustedFile). Everything else, the device, the
    settings and the plug-in state, is JUCE's holder as it is. */
class TappedPluginHolder : private TapReference,
                           public juce::StandalonePluginHolder
{
public:
    /** The settings are not owned; the tap must outlive the holder. MIDI inputs are opened as
        the user enables them in the settings dialog, none automatically. */
    TappedPluginHolder (juce::PropertySet* settingsToUse, LiveAudioTap& tap);

    /** Stops the device first, so no callback reaches a holder that is half destroyed. */
    ~TappedPluginHolder() override;

    /** JUCE's "Load a saved state" dialog, reading the chosen file within a state's size and
        only if it is a regular file; otherwise JUCE's own error message. */
    void askUserToLoadStateFile();

private:
    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData,
                                           int numInputChannels,
                                           float* const* outputChannelData,
                                           int numOutputChannels,
                                           int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
};

} // namespace amp_ui
