#pragma once

#include "framework/standalone/AudioDeviceControl.h"
#include "framework/standalone/AudioDeviceTypeNames.h"

namespace amp_ui
{

/** The start-up choice of audio device.

    Runs once, after the device has opened from the saved or the default setup. It tries the
    platform's preferred low-latency driver type first (USB devices before the others, at 48000 Hz
    and 128 samples) at most once for a saved setup, moves away from shared-mode types to a
    low-latency type, and gives a new or moved device a small buffer. Where the device it ends on
    does not open, it takes the next that does rather than leave the application without audio.
*/
class AudioDeviceRule
{
public:
    AudioDeviceRule (AudioDeviceControl& devices, AudioDeviceTypeNames typeNames);

    /** settings may be null; hasSavedAudioSetup and upgradedToAsioDefault are read from them
        before the device opened. */
    void apply (juce::PropertySet* settings, bool hasSavedAudioSetup, bool upgradedToAsioDefault);

    /** The smallest listed size of at least 64 samples, else the last listed size.
        The list must not be empty. */
    static int chooseBufferSize (const juce::Array<int>& availableSizes);

    /** The names containing "USB" in any case, then the others, each group in list order. */
    static juce::StringArray orderUsbFirst (const juce::StringArray& deviceNames);

private:
    struct StartingDevice
    {
        juce::String type;
        juce::AudioDeviceManager::AudioDeviceSetup setup;
        bool wasOpen = false;
    };

    bool openPreferredType();
    void choosePreferredLowLatencyType();
    void chooseSmallBuffer();
    void openAnotherDevice (const StartingDevice& start);

    AudioDeviceControl& devices;
    AudioDeviceTypeNames names;
};

} // namespace amp_ui
