/*
 * Presents an open audio device with a different number of active inputs and passes the other
 * calls on to it. The holder calls show at each device start, before it hands this object to the
 * player. The forwarding methods use the stored pointer directly, so show has to come before any
 * of them.
 */
#include "framework/standalone/input/ChosenInputsDevice.h"

namespace amp_ui
{

// Both names start empty, as the real ones are known only once show is given a device.
ChosenInputsDevice::ChosenInputsDevice()
    : juce::AudioIODevice ({}, {})
{
}

void ChosenInputsDevice::show (juce::AudioIODevice& deviceToShow, int numChosenInputs)
{
    device = &deviceToShow;
    numInputs = numChosenInputs;
    // The base class answers getName and getTypeName from these two fields, and neither method can
    // be overridden, so the names are copied.
    name = device->getName();
    typeName = device->getTypeName();
}

juce::BigInteger ChosenInputsDevice::getActiveInputChannels() const
{
    juce::BigInteger channels;
    // The lowest bits are set whichever inputs were chosen: two inputs give bits 0 and 1, and
    // input 2 alone still appears as bit 0.
    channels.setRange (0, numInputs, true);
    return channels;
}

juce::StringArray ChosenInputsDevice::getOutputChannelNames() { return device->getOutputChannelNames(); }
juce::StringArray ChosenInputsDevice::getInputChannelNames() { return device->getInputChannelNames(); }
juce::Array<double> ChosenInputsDevice::getAvailableSampleRates() { return device->getAvailableSampleRates(); }
juce::Array<int> ChosenInputsDevice::getAvailableBufferSizes() { return device->getAvailableBufferSizes(); }
int ChosenInputsDevice::getDefaultBufferSize() { return device->getDefaultBufferSize(); }

juce::String ChosenInputsDevice::open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                                       double sampleRate, int bufferSizeSamples)
{
    // The channel sets go to the real device as they are; numInputs changes only through show.
    return device->open (inputChannels, outputChannels, sampleRate, bufferSizeSamples);
}

void ChosenInputsDevice::close() { device->close(); }
bool ChosenInputsDevice::isOpen() { return device->isOpen(); }
// The callback is registered with the real device itself, so its blocks carry that device's own
// inputs, not the chosen number.
void ChosenInputsDevice::start (juce::AudioIODeviceCallback* callback) { device->start (callback); }
void ChosenInputsDevice::stop() { device->stop(); }
bool ChosenInputsDevice::isPlaying() { return device->isPlaying(); }
juce::String ChosenInputsDevice::getLastError() { return device->getLastError(); }
int ChosenInputsDevice::getCurrentBufferSizeSamples() { return device->getCurrentBufferSizeSamples(); }
double ChosenInputsDevice::getCurrentSampleRate() { return device->getCurrentSampleRate(); }
int ChosenInputsDevice::getCurrentBitDepth() { return device->getCurrentBitDepth(); }
juce::BigInteger ChosenInputsDevice::getActiveOutputChannels() const { return device->getActiveOutputChannels(); }
int ChosenInputsDevice::getOutputLatencyInSamples() { return device->getOutputLatencyInSamples(); }
int ChosenInputsDevice::getInputLatencyInSamples() { return device->getInputLatencyInSamples(); }
juce::AudioWorkgroup ChosenInputsDevice::getWorkgroup() const { return device->getWorkgroup(); }

} // namespace amp_ui
