/*
 * Runs the device rule through amp_ui::JuceAudioDeviceControl on a real juce::AudioDeviceManager,
 * with simulated hardware underneath. Each test builds a list of device types and hands it to
 * SimulatedSystem, which opens a default device. applyRule then lets the rule pick a device and
 * store the manager's state in a property set. The tests read the result back from the manager,
 * from the stored XML and from the status line text. A last test reads the status line of a
 * manager that was never initialised.
 */
#include "framework/standalone/AudioDeviceRule.h"
#include "framework/standalone/JuceAudioDeviceControl.h"
#include "framework/standalone/StatusLine.h"

#include <gtest/gtest.h>

namespace
{

// What a simulated device reports about itself. SimulatedDeviceType keeps a list of these and
// copies one into each device it creates.
struct SimulatedDeviceSpec
{
    juce::String name;
    // The last entry doubles as the device's default size, so the order matters: { 64, 128, 256,
    // 512 } defaults to 512.
    juce::Array<int> bufferSizes;
    // Reported once for input and once for output, so a value of 200 adds up to 400 samples of I/O
    // latency.
    int latencySamples;
};

/** A device that opens at once and never runs an audio thread. */
class SimulatedDevice : public juce::AudioIODevice
{
public:
    SimulatedDevice (const SimulatedDeviceSpec& specToUse, const juce::String& deviceTypeName)
        : juce::AudioIODevice (specToUse.name, deviceTypeName), spec (specToUse)
    {
    }

    juce::StringArray getOutputChannelNames() override { return { "Out 1", "Out 2" }; }
    juce::StringArray getInputChannelNames() override { return { "In 1", "In 2" }; }
    juce::Array<double> getAvailableSampleRates() override { return { 44100.0, 48000.0, 96000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return spec.bufferSizes; }
    int getDefaultBufferSize() override { return spec.bufferSizes.getLast(); }

    // Takes over the requested rate and buffer without checking them against the offered lists.
    // The empty string returned means success to JUCE.
    juce::String open (const juce::BigInteger& inputs, const juce::BigInteger& outputs, double rate, int buffer) override
    {
        activeInputs = inputs;
        activeOutputs = outputs;
        sampleRate = rate;
        bufferSize = buffer;
        opened = true;
        return {};
    }

    void close() override { opened = false; }
    bool isOpen() override { return opened; }

    // Announces the start synchronously on the calling thread, then remembers the callback so that
    // stop() can reach it. A null callback leaves the device not playing.
    void start (juce::AudioIODeviceCallback* callback) override
    {
        if (callback != nullptr)
            callback->audioDeviceAboutToStart (this);

        running = callback;
    }

    // The null check lets stop() be called on a device that was never started, or twice in a row,
    // without a second audioDeviceStopped().
    void stop() override
    {
        if (running != nullptr)
            running->audioDeviceStopped();

        running = nullptr;
    }

    bool isPlaying() override { return running != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return bufferSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return spec.latencySamples; }
    int getInputLatencyInSamples() override { return spec.latencySamples; }

private:
    SimulatedDeviceSpec spec;
    juce::BigInteger activeInputs, activeOutputs;
    double sampleRate = 0.0;
    int bufferSize = 0;
    bool opened = false;
    juce::AudioIODeviceCallback* running = nullptr;
};

// Offers the specs to the device manager as one device type. Devices are identified by name, so
// names must be unique within a type: the lookups return the first match.
class SimulatedDeviceType : public juce::AudioIODeviceType
{
public:
    SimulatedDeviceType (const juce::String& name, std::vector<SimulatedDeviceSpec> deviceSpecs)
        : juce::AudioIODeviceType (name), specs (std::move (deviceSpecs))
    {
    }

    // The list is fixed at construction, so there is nothing to scan.
    void scanForDevices() override {}

    juce::StringArray getDeviceNames (bool) const override
    {
        juce::StringArray names;

        for (const auto& spec : specs)
            names.add (spec.name);

        return names;
    }

    // The first spec is the default, so the order in a test's list decides which device is open
    // before the rule runs.
    int getDefaultDeviceIndex (bool) const override { return 0; }

    // Gives -1 for a null device and also for a name that is not in the list, since indexOf
    // returns -1 then.
    int getIndexOfDevice (juce::AudioIODevice* device, bool) const override
    {
        return device != nullptr ? getDeviceNames (false).indexOf (device->getName()) : -1;
    }

    // One name stands for both directions, which is why createDevice can ignore the input name.
    bool hasSeparateInputsAndOutputs() const override { return false; }

    // Ownership of the new device passes to the caller. An unknown output name yields null.
    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String&) override
    {
        for (const auto& spec : specs)
            if (spec.name == outputName)
                return new SimulatedDevice (spec, getTypeName());

        return nullptr;
    }

private:
    std::vector<SimulatedDeviceSpec> specs;
};

/** A device manager with only simulated types, opened on its default device as the holder does. */
struct SimulatedSystem
{
    explicit SimulatedSystem (std::vector<std::unique_ptr<juce::AudioIODeviceType>> types)
    {
        // The types must be in place before initialise(), because the manager creates the
        // platform's real types when it has none, and the test would then depend on the machine's
        // hardware.
        for (auto& type : types)
            deviceManager.addAudioDeviceType (std::move (type));

        // Two inputs and two outputs, no saved state, and falling back to the default device is
        // allowed.
        deviceManager.initialise (2, 2, nullptr, true);
    }

    ~SimulatedSystem() { deviceManager.closeAudioDevice(); }

    // Runs the rule once against the current manager state. The two flags stand for what the
    // holder would know from earlier runs; the outcome is left in deviceManager and settings.
    void applyRule (bool hasSavedAudioSetup, bool upgradedToAsioDefault)
    {
        amp_ui::JuceAudioDeviceControl devices (deviceManager, [this]
        {
            // createStateXml() gives null while the manager is merely on its default device, so a
            // stored audioSetup element shows that the rule applied its setup as an explicit
            // choice.
            settings.setValue ("audioSetup", deviceManager.createStateXml().get());
        });
        amp_ui::AudioDeviceRule (devices, amp_ui::AudioDeviceTypeNames::forWindows())
            .apply (&settings, hasSavedAudioSetup, upgradedToAsioDefault);
    }

    juce::AudioDeviceManager deviceManager;
    juce::PropertySet settings;
};

std::unique_ptr<juce::AudioIODeviceType> simulatedType (const juce::String& name, std::vector<SimulatedDeviceSpec> specs)
{
    return std::make_unique<SimulatedDeviceType> (name, std::move (specs));
}

TEST (JuceAudioDeviceControl, RuleOnJucesDeviceManagerOpensTheUsbAsioDeviceAndSavesItAsChosen)
{
    // Filled with push_back because an initialiser list would have to copy the unique_ptrs.
    std::vector<std::unique_ptr<juce::AudioIODeviceType>> types;
    types.push_back (simulatedType ("ASIO", { { "ASIO4ALL v2", { 64, 128, 256, 512 }, 256 },
                                              { "Focusrite usb ASIO", { 32, 64, 128, 256 }, 200 } }));
    types.push_back (simulatedType ("Windows Audio (Low Latency Mode)", { { "Speakers", { 32, 64, 480 }, 480 } }));
    SimulatedSystem system (std::move (types));
    // Confirms the starting point: the rule has to move away from the first ASIO device, not just
    // keep it.
    ASSERT_EQ (system.deviceManager.getCurrentAudioDevice()->getName(), "ASIO4ALL v2");

    system.applyRule (false, false);

    auto* device = system.deviceManager.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (system.deviceManager.getCurrentAudioDeviceType(), "ASIO");
    EXPECT_EQ (device->getName(), "Focusrite usb ASIO");
    EXPECT_EQ (device->getCurrentSampleRate(), 48000.0);
    // 128 is neither the smallest size on offer (32) nor the device's default (256), so it must
    // come from the rule.
    EXPECT_EQ (device->getCurrentBufferSizeSamples(), 128);
    EXPECT_TRUE (system.settings.getBoolValue ("upgradedToAsioDefault", false));

    const auto saved = system.settings.getXmlValue ("audioSetup");
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("deviceType"), "ASIO");
    EXPECT_EQ (saved->getStringAttribute ("audioOutputDeviceName"), "Focusrite usb ASIO");
    // JUCE writes this attribute when the size differs from the device's default, which holds
    // here: 128 against 256.
    EXPECT_EQ (saved->getIntAttribute ("audioDeviceBufferSize"), 128);

    // 200 + 200 samples at 48 kHz are 8.33 ms.
    EXPECT_EQ (amp_ui::StatusLine::text (amp_ui::StatusLine::read (system.deviceManager, nullptr)),
               "Ostravel  |  ASIO  |  48000 Hz / 128 smp  |  I/O: 8.3 ms, DSP: 0.0 ms");
}

// Here the device stays the same and the buffer alone changes, from the default of 480 to 64,
// although 32 and 96 are offered too.
TEST (JuceAudioDeviceControl, RuleOnJucesDeviceManagerGivesTheLowLatencyDeviceItsSmallBuffer)
{
    std::vector<std::unique_ptr<juce::AudioIODeviceType>> types;
    types.push_back (simulatedType ("Windows Audio (Low Latency Mode)", { { "Speakers", { 32, 64, 96, 480 }, 480 } }));
    SimulatedSystem system (std::move (types));
    ASSERT_EQ (system.deviceManager.getCurrentAudioDevice()->getCurrentBufferSizeSamples(), 480);

    system.applyRule (false, false);

    auto* device = system.deviceManager.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getCurrentBufferSizeSamples(), 64);

    const auto saved = system.settings.getXmlValue ("audioSetup");
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getIntAttribute ("audioDeviceBufferSize"), 64);
}

TEST (JuceAudioDeviceControl, StatusLineOfADeviceManagerWithoutDeviceSaysSo)
{
    juce::AudioDeviceManager deviceManager;
    EXPECT_EQ (amp_ui::StatusLine::text (amp_ui::StatusLine::read (deviceManager, nullptr)), "Ostravel  [No Audio Device]");
}

} // namespace
