#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace amp_ui
{

/** The standalone window's title: the application's name with the running device's type,
    rate, buffer size and the latencies of the device and the processor. */
class StatusLine
{
public:
    /** What the title shows; hasDevice false means there is no current device. */
    struct Figures
    {
        bool hasDevice = false;
        juce::String deviceType;
        double sampleRate = 0.0;
        int bufferSize = 0;
        int deviceLatencySamples = 0;
        int processorLatencySamples = 0;
    };

    static juce::String text (const Figures& figures);

    /** Reads the figures from the device manager and the processor (which may be null). */
    static Figures read (juce::AudioDeviceManager& deviceManager, const juce::AudioProcessor* processor);
};

} // namespace amp_ui
