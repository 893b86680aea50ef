#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace amp_ui
{

/** The few device-manager operations the start-up device rule needs, so that the rule can run
    on JUCE's device manager and on simulated device lists alike. */
class AudioDeviceControl
{
public:
    virtual ~AudioDeviceControl() = default;

    /** The type names of the available device types, in the device manager's order. */
    virtual juce::StringArray getDeviceTypeNames() const = 0;

    /** Lets the named type scan for hardware and returns its output device names. */
    virtual juce::StringArray scanOutputDeviceNames (const juce::String& typeName) = 0;

    virtual juce::String getCurrentDeviceTypeName() const = 0;

    /** Makes the named type current; the device manager then opens that type's default device. */
    virtual void setCurrentDeviceType (const juce::String& typeName, bool treatAsChosenDevice) = 0;

    virtual juce::AudioDeviceManager::AudioDeviceSetup getSetup() const = 0;

    /** Applies the setup and returns the device manager's error text, empty on success. */
    virtual juce::String applySetup (const juce::AudioDeviceManager::AudioDeviceSetup& setup,
                                     bool treatAsChosenDevice) = 0;

    /** True when there is a current device and it is open. */
    virtual bool isDeviceOpen() const = 0;

    /** The current device's buffer sizes; empty without a device. */
    virtual juce::Array<int> getAvailableBufferSizes() const = 0;

    /** Writes the device state into the settings. */
    virtual void saveDeviceState() = 0;
};

} // namespace amp_ui
