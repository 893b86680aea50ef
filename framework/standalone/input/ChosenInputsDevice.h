#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace amp_ui
{

/** The open audio device as JUCE's processor player is to see it: the device itself, but with
    as many active inputs as the input choice feeds the processor. The player lays out the
    processor's buses from the device's active channels, so one input gives the processor's
    mono-in, stereo-out path. Everything else is asked of the device. */
class ChosenInputsDevice : public juce::AudioIODevice
{
public:
    ChosenInputsDevice();

    /** Message thread, while no block is processed; the device must outlive its use here. */
    void show (juce::AudioIODevice& device, int numChosenInputs);

    juce::StringArray getOutputChannelNames() override;
    juce::StringArray getInputChannelNames() override;
    juce::Array<double> getAvailableSampleRates() override;
    juce::Array<int> getAvailableBufferSizes() override;
    int getDefaultBufferSize() override;
    juce::String open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                       double sampleRate, int bufferSizeSamples) override;
    void close() override;
    bool isOpen() override;
    void start (juce::AudioIODeviceCallback* callback) override;
    void stop() override;
    bool isPlaying() override;
    juce::String getLastError() override;
    int getCurrentBufferSizeSamples() override;
    double getCurrentSampleRate() override;
    int getCurrentBitDepth() override;
    juce::BigInteger getActiveOutputChannels() const override;
    juce::BigInteger getActiveInputChannels() const override;
    int getOutputLatencyInSamples() override;
    int getInputLatencyInSamples() override;
    juce::AudioWorkgroup getWorkgroup() const override;

private:
    juce::AudioIODevice* device = nullptr;
    int numInputs = 0;
};

} // namespace amp_ui
