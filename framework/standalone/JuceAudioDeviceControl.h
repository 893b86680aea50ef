#pragma once

#include "framework/standalone/AudioDeviceControl.h"

#include <functional>

namespace amp_ui
{

/** The device rule's operations on a real juce::AudioDeviceManager.

    Saving the device state is the plug-in holder's job (it also writes the muted-input flag),
    so the holder's save is passed in rather than redone here.
*/
class JuceAudioDeviceControl : public AudioDeviceControl
{
public:
    JuceAudioDeviceControl (juce::AudioDeviceManager& deviceManager, std::function<void()> saveDeviceState);

    juce::StringArray getDeviceTypeNames() const override;
    juce::StringArray scanOutputDeviceNames (const juce::String& typeName) override;
    juce::String getCurrentDeviceTypeName() const override;
    void setCurrentDeviceType (const juce::String& typeName, bool treatAsChosenDevice) override;
    juce::AudioDeviceManager::AudioDeviceSetup getSetup() const override;
    juce::String applySetup (const juce::AudioDeviceManager::AudioDeviceSetup& setup, bool treatAsChosenDevice) override;
    bool isDeviceOpen() const override;
    juce::Array<int> getAvailableBufferSizes() const override;
    void saveDeviceState() override;

private:
    juce::AudioDeviceManager& deviceManager;
    std::function<void()> saveState;
};

} // namespace amp_ui
