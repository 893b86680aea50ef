/*
 * Carries out the device rule's operations on one juce::AudioDeviceManager, held by reference, so
 * the manager must outlive this object. Types are looked up by name in the manager's own list, and
 * questions about the device go to whichever one is current at the time of the call. Saving goes
 * to the callback given at construction.
 */
#include "framework/standalone/JuceAudioDeviceControl.h"

namespace amp_ui
{

JuceAudioDeviceControl::JuceAudioDeviceControl (juce::AudioDeviceManager& manager, std::function<void()> saveDeviceState)
    : deviceManager (manager), saveState (std::move (saveDeviceState))
{
}

juce::StringArray JuceAudioDeviceControl::getDeviceTypeNames() const
{
    juce::StringArray names;

    for (auto* type : deviceManager.getAvailableDeviceTypes())
        names.add (type->getTypeName());

    return names;
}

juce::StringArray JuceAudioDeviceControl::scanOutputDeviceNames (const juce::String& typeName)
{
    for (auto* type : deviceManager.getAvailableDeviceTypes())
    {
        if (type->getTypeName() == typeName)
        {
            // JUCE needs a scan before the names are asked for; false selects outputs rather than
            // inputs.
            type->scanForDevices();
            return type->getDeviceNames (false);
        }
    }

    // An unknown type gives an empty list, which openPreferredType takes as nothing to open.
    return {};
}

juce::String JuceAudioDeviceControl::getCurrentDeviceTypeName() const
{
    return deviceManager.getCurrentAudioDeviceType();
}

void JuceAudioDeviceControl::setCurrentDeviceType (const juce::String& typeName, bool treatAsChosenDevice)
{
    deviceManager.setCurrentAudioDeviceType (typeName, treatAsChosenDevice);
}

juce::AudioDeviceManager::AudioDeviceSetup JuceAudioDeviceControl::getSetup() const
{
    return deviceManager.getAudioDeviceSetup();
}

juce::String JuceAudioDeviceControl::applySetup (const juce::AudioDeviceManager::AudioDeviceSetup& setup,
                                                 bool treatAsChosenDevice)
{
    return deviceManager.setAudioDeviceSetup (setup, treatAsChosenDevice);
}

bool JuceAudioDeviceControl::isDeviceOpen() const
{
    auto* device = deviceManager.getCurrentAudioDevice();
    // A device can be current and yet closed, so both are tested.
    return device != nullptr && device->isOpen();
}

juce::Array<int> JuceAudioDeviceControl::getAvailableBufferSizes() const
{
    if (auto* device = deviceManager.getCurrentAudioDevice())
        return device->getAvailableBufferSizes();

    return {};
}

void JuceAudioDeviceControl::saveDeviceState()
{
    // Calling an empty std::function throws, so without a callback saving does nothing.
    if (saveState != nullptr)
        saveState();
}

} // namespace amp_ui
