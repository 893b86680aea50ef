#pragma once

#include "framework/standalone/input/ChosenInputsDevice.h"
#include "framework/standalone/input/InputRouting.h"
#include "framework/standalone/input/InputSelection.h"
#include "framework/standalone/liveaudio/LiveAudioTap.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace amp_ui
{

/** What TappedPluginHolder's device callbacks use, in bases before JUCE's holder, whose
    constructor already starts the device: the stage bar's tap and the input choice. */
struct TapReference
{
    LiveAudioTap& tap;
};

struct InputRoute
{
    InputRouting routing;
    ChosenInputsDevice chosenInputs;
};

/** JUCE's plug-in holder with the input choice and the stage bar's tap on its device callback:
    the chosen inputs (after JUCE's feedback mute) go to the tap and to the processor player,
    and the player's output passes through the tap after it. A state file the user loads is read
    as every file from outside is (UntrustedFile). Everything else, the device, the
    settings and the plug-in state, is JUCE's holder as it is. */
class TappedPluginHolder : private TapReference,
                           private InputRoute,
                           public juce::StandalonePluginHolder,
                           public InputSelection
{
public:
    /** The settings are not owned; the tap must outlive the holder. MIDI inputs are opened as
        the user enables them in the settings dialog, none automatically. The saved input
        choice plays from the start. */
    TappedPluginHolder (juce::PropertySet* settingsToUse, LiveAudioTap& tap);

    /** Stops the device first, so no callback reaches a holder that is half destroyed. */
    ~TappedPluginHolder() override;

    int numDeviceInputs() const override;
    InputSource getChosen() const override { return routing.getSource(); }
    void choose (InputSource source) override;

    /** JUCE's "Load a saved state" dialog, reading the chosen file within a state's size and
        only if it is a regular file; otherwise JUCE's own error message. */
    void askUserToLoadStateFile();

private:
    /** Lays the processor out again for the chosen inputs while the device waits. */
    void playChosenInputs (InputSource source);

    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData,
                                           int numInputChannels,
                                           float* const* outputChannelData,
                                           int numOutputChannels,
                                           int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
};

} // namespace amp_ui
