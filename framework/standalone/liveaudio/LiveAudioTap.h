#pragma once

#include "framework/standalone/liveaudio/OutputMute.h"
#include "framework/standalone/liveaudio/PeakLevel.h"
#include "framework/standalone/liveaudio/TunerFeed.h"

namespace amp_ui
{

/** What the stage bar takes from the live audio, on the device callback around the processor:
    the peaks of the input the processor receives and of the output it returns, the tuner's copy
    of the input, and the output's mute while tuning. The audio thread's side takes no lock and
    allocates nothing; the message thread reads the members. */
class LiveAudioTap
{
public:
    /** Audio thread, before the processor. */
    void captureInput (const float* const* channels, int numChannels, int numSamples) noexcept
    {
        inputPeak.accumulate (channels, numChannels, numSamples);
        tunerFeed.write (channels, numChannels, numSamples);
    }

    /** Audio thread, after the processor: the mute first, so the meter shows what is heard. */
    void processOutput (float* const* channels, int numChannels, int numSamples) noexcept
    {
        outputMute.process (channels, numChannels, numSamples);
        outputPeak.accumulate (channels, numChannels, numSamples);
    }

    PeakLevel inputPeak, outputPeak;
    TunerFeed tunerFeed;
    OutputMute outputMute;
};

} // namespace amp_ui
