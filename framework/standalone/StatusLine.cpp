/*
 * Produces the window title in two steps: read gathers plain figures from the device manager and
 * the processor, and text formats them without touching either. Without a current device, read
 * returns the defaults and text gives the short form.
 */
#include "framework/standalone/StatusLine.h"

#include <cmath>

namespace amp_ui
{

namespace
{
    constexpr const char* applicationName = "Ostravel";
    constexpr const char* separator = "  |  ";

    juce::String milliseconds (int samples, double sampleRate)
    {
        // At 48000 Hz, 256 samples are 5.333 ms and show as "5.3". A rate of zero or less gives
        // 0.0 instead of a division by zero.
        const auto ms = sampleRate > 0.0 ? samples * 1000.0 / sampleRate : 0.0;
        return juce::String (ms, 1);
    }
}

juce::String StatusLine::text (const Figures& figures)
{
    if (! figures.hasDevice)
        return juce::String (applicationName) + "  [No Audio Device]";

    // std::llround rounds halves away from zero, as the title promises.
    const auto roundedRate = (juce::int64) std::llround (figures.sampleRate);

    return juce::String (applicationName)
         + separator + figures.deviceType
         + separator + juce::String (roundedRate) + " Hz / " + juce::String (figures.bufferSize) + " smp"
         + separator + "I/O: " + milliseconds (figures.deviceLatencySamples, figures.sampleRate)
         + " ms, DSP: " + milliseconds (figures.processorLatencySamples, figures.sampleRate) + " ms";
}

StatusLine::Figures StatusLine::read (juce::AudioDeviceManager& deviceManager, const juce::AudioProcessor* processor)
{
    Figures figures;
    auto* device = deviceManager.getCurrentAudioDevice();

    if (device == nullptr)
        return figures;

    figures.hasDevice = true;
    figures.deviceType = deviceManager.getCurrentAudioDeviceType();
    figures.sampleRate = device->getCurrentSampleRate();
    figures.bufferSize = device->getCurrentBufferSizeSamples();
    // Input and output latency are added into one figure: 128 and 192 samples at 48000 Hz appear
    // as 6.7 ms.
    figures.deviceLatencySamples = device->getInputLatencyInSamples() + device->getOutputLatencyInSamples();
    figures.processorLatencySamples = processor != nullptr ? processor->getLatencySamples() : 0;
    return figures;
}

} // namespace amp_ui
