#pragma once

#include "framework/standalone/AudioDeviceControl.h"

#include <optional>
#include <vector>

namespace amp_test
{

/** One simulated device: the buffer sizes it offers, the size it opens with by default,
    whether it opens at all and the offered sizes it nevertheless fails to open at. */
struct FakeDevice
{
    juce::String name;
    juce::Array<int> bufferSizes;
    int defaultBufferSize = 512;
    bool opens = true;
    juce::Array<int> sizesThatFail {};
};

struct FakeDeviceType
{
    juce::String name;
    std::vector<FakeDevice> devices;
};

/** Simulated device lists behind the device rule's interface, behaving like JUCE's device
    manager where the rule can tell: switching type opens that type's first device, an unknown
    or failing device leaves no device open, and the state saved is the current setup. */
class FakeAudioDeviceControl : public amp_ui::AudioDeviceControl
{
public:
    struct SavedState
    {
        juce::String type, device;
        int bufferSize;
    };

    explicit FakeAudioDeviceControl (std::vector<FakeDeviceType> deviceTypes)
        : types (std::move (deviceTypes))
    {
    }

    /** The state the holder leaves: the given type current and the named device open, or no
        device when the name is empty or the device does not open. */
    void startWith (const juce::String& typeName, const juce::String& deviceName, int bufferSize = 0)
    {
        currentType = typeName;

        if (auto* device = find (typeName, deviceName); device != nullptr && device->opens)
            open (*device, bufferSize > 0 ? bufferSize : device->defaultBufferSize, 44100.0);
    }

    juce::StringArray getDeviceTypeNames() const override
    {
        juce::StringArray names;

        for (const auto& type : types)
            names.add (type.name);

        return names;
    }

    juce::StringArray scanOutputDeviceNames (const juce::String& typeName) override
    {
        juce::StringArray names;

        for (const auto& type : types)
            if (type.name == typeName)
                for (const auto& device : type.devices)
                    names.add (device.name);

        return names;
    }

    juce::String getCurrentDeviceTypeName() const override { return currentType; }

    void setCurrentDeviceType (const juce::String& typeName, bool) override
    {
        if (typeName == currentType || ! getDeviceTypeNames().contains (typeName))
            return;

        close();
        currentType = typeName;

        for (const auto& type : types)
            if (type.name == typeName && ! type.devices.empty() && type.devices.front().opens)
                open (type.devices.front(), type.devices.front().defaultBufferSize, 48000.0);
    }

    juce::AudioDeviceManager::AudioDeviceSetup getSetup() const override { return setup; }

    juce::String applySetup (const juce::AudioDeviceManager::AudioDeviceSetup& newSetup, bool) override
    {
        appliedSetups.push_back (newSetup);
        auto* device = find (currentType, newSetup.outputDeviceName);

        if (device == nullptr)
        {
            close();
            return "No such device: " + newSetup.outputDeviceName;
        }

        if (! device->opens)
        {
            close();
            return "Can't open the audio device!";
        }

        const auto buffer = device->bufferSizes.contains (newSetup.bufferSize) ? newSetup.bufferSize
                                                                               : device->defaultBufferSize;
        if (device->sizesThatFail.contains (buffer))
        {
            close();
            return "Can't open the audio device at this buffer size!";
        }

        open (*device, buffer, newSetup.sampleRate);
        return {};
    }

    bool isDeviceOpen() const override { return openDevice != nullptr; }

    juce::Array<int> getAvailableBufferSizes() const override
    {
        return openDevice != nullptr ? openDevice->bufferSizes : juce::Array<int>();
    }

    void saveDeviceState() override
    {
        saved = SavedState { currentType, isDeviceOpen() ? setup.outputDeviceName : juce::String(), setup.bufferSize };
    }

    std::vector<juce::AudioDeviceManager::AudioDeviceSetup> appliedSetups;
    std::optional<SavedState> saved;

private:
    const FakeDevice* find (const juce::String& typeName, const juce::String& deviceName) const
    {
        for (const auto& type : types)
            if (type.name == typeName)
                for (const auto& device : type.devices)
                    if (device.name == deviceName)
                        return &device;

        return nullptr;
    }

    void open (const FakeDevice& device, int bufferSize, double sampleRate)
    {
        openDevice = &device;
        setup.outputDeviceName = device.name;
        setup.inputDeviceName = device.name;
        setup.bufferSize = bufferSize;
        setup.sampleRate = sampleRate;
    }

    void close()
    {
        openDevice = nullptr;
        setup = {};
    }

    std::vector<FakeDeviceType> types;
    juce::String currentType;
    const FakeDevice* openDevice = nullptr;
    juce::AudioDeviceManager::AudioDeviceSetup setup;
};

} // namespace amp_test
