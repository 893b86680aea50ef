#include "framework/standalone/AudioDeviceRule.h"

#include "framework/standalone/StandaloneSettingsKeys.h"

namespace amp_ui
{

namespace
{
    constexpr double preferredSampleRate = 48000.0;
    constexpr int preferredBufferSize = 128;
    constexpr int smallestWantedBufferSize = 64;
}

AudioDeviceRule::AudioDeviceRule (AudioDeviceControl& deviceControl, AudioDeviceTypeNames typeNames)
    : devices (deviceControl), names (std::move (typeNames))
{
}

void AudioDeviceRule::apply (juce::PropertySet* settings, bool hasSavedAudioSetup, bool upgradedToAsioDefault)
{
    const auto startType = devices.getCurrentDeviceTypeName();
    const StartingDevice start { startType, devices.getSetup(), devices.isDeviceOpen() };

    // With a saved setup the preferred type is offered once, so that a user who chose another
    // type keeps it.
    if (! hasSavedAudioSetup || (! upgradedToAsioDefault && startType != names.preferredType))
    {
        const auto opened = openPreferredType();

        if (settings != nullptr)
            settings->setValue (StandaloneSettingsKeys::upgradedToAsioDefault, true);

        if (opened)
        {
            devices.saveDeviceState();
            return;
        }
    }

    if (! hasSavedAudioSetup || names.sharedModeTypes.contains (startType) || ! devices.isDeviceOpen())
        choosePreferredLowLatencyType();

    // A saved setup on the preferred type keeps the buffer size its user chose.
    if (hasSavedAudioSetup && devices.getCurrentDeviceTypeName() == names.preferredType && devices.isDeviceOpen())
        return;

    chooseSmallBuffer();

    if (! devices.isDeviceOpen())
        openAnotherDevice (start);

    devices.saveDeviceState();
}

int AudioDeviceRule::chooseBufferSize (const juce::Array<int>& availableSizes)
{
    auto chosen = availableSizes.getLast();
    auto found = false;

    for (auto size : availableSizes)
    {
        if (size >= smallestWantedBufferSize && (! found || size < chosen))
        {
            chosen = size;
            found = true;
        }
    }

    return chosen;
}

juce::StringArray AudioDeviceRule::orderUsbFirst (const juce::StringArray& deviceNames)
{
    juce::StringArray usb, others;

    for (const auto& name : deviceNames)
        (name.containsIgnoreCase ("USB") ? usb : others).add (name);

    usb.addArray (others);
    return usb;
}

bool AudioDeviceRule::openPreferredType()
{
    if (! devices.getDeviceTypeNames().contains (names.preferredType))
        return false;

    const auto outputNames = devices.scanOutputDeviceNames (names.preferredType);

    if (outputNames.isEmpty())
        return false;

    devices.setCurrentDeviceType (names.preferredType, false);

    for (const auto& name : orderUsbFirst (outputNames))
    {
        juce::AudioDeviceManager::AudioDeviceSetup setup;
        setup.outputDeviceName = name;
        setup.inputDeviceName = name;
        setup.sampleRate = preferredSampleRate;
        setup.bufferSize = preferredBufferSize;
        setup.useDefaultInputChannels = true;
        setup.useDefaultOutputChannels = true;

        if (devices.applySetup (setup, true).isEmpty() && devices.isDeviceOpen())
            return true;
    }

    return false;
}

void AudioDeviceRule::choosePreferredLowLatencyType()
{
    const auto availableTypes = devices.getDeviceTypeNames();

    for (const auto& type : names.lowLatencyTypes)
    {
        if (availableTypes.contains (type))
        {
            if (type != devices.getCurrentDeviceTypeName())
                devices.setCurrentDeviceType (type, true);

            return;
        }
    }
}

void AudioDeviceRule::chooseSmallBuffer()
{
    if (! devices.isDeviceOpen())
        return;

    const auto sizes = devices.getAvailableBufferSizes();

    if (sizes.isEmpty())
        return;

    const auto working = devices.getSetup();
    const auto chosen = chooseBufferSize (sizes);

    if (working.bufferSize != chosen)
    {
        auto smaller = working;
        smaller.bufferSize = chosen;

        // A size the device lists but will not open at: keep the size it played at.
        if (devices.applySetup (smaller, true).isNotEmpty() || ! devices.isDeviceOpen())
            devices.applySetup (working, true);
    }
}

void AudioDeviceRule::openAnotherDevice (const StartingDevice& start)
{
    // A type can list devices and still fail to open them (a driver that is installed but
    // unusable, a device another program holds): rather than start without audio, go on through
    // the rule's own order, then back to what played at start, then JUCE's order of types.
    const auto available = devices.getDeviceTypeNames();
    juce::StringArray tried { devices.getCurrentDeviceTypeName() };

    const auto opens = [&] (const juce::String& type, const juce::AudioDeviceManager::AudioDeviceSetup* setup)
    {
        if (! available.contains (type) || tried.contains (type))
            return false;

        tried.add (type);
        devices.setCurrentDeviceType (type, true);

        if (setup != nullptr && ! devices.isDeviceOpen())
            devices.applySetup (*setup, true);

        return devices.isDeviceOpen();
    };

    for (const auto& type : names.lowLatencyTypes)
    {
        if (opens (type, nullptr))
        {
            chooseSmallBuffer();
            return;
        }
    }

    if (start.wasOpen && opens (start.type, &start.setup))
        return;

    for (const auto& type : available)
        if (opens (type, nullptr))
            return;
}

} // namespace amp_ui
