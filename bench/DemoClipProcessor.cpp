/*
 * Gives the processor benchmarks a shared recording and a processor set up to play it. A caller
 * prepares its processor once, steps a start position through the clip, and turns its block count
 * into a real-time rate.
 */
#include "bench/DemoClipProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace demo_clip
{

const juce::AudioBuffer<float>& clip()
{
    static const auto buffer = []
    {
        juce::WavAudioFormat wav;
        const juce::File file (OSTRAVEL_SOURCE_DIR "/assets/demo_di.wav");
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
        juce::AudioBuffer<float> samples ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&samples, 0, samples.getNumSamples(), 0, true, true);
        return samples;
    }();
    return buffer;
}

void prepare (VeskerAmpProcessor& processor, int factorIndex, int mode, bool stereoInput)
{
    for (const auto& [id, value] : { std::pair { "os_factor", (float) factorIndex }, std::pair { "os_mode", (float) mode } })
    {
        auto& parameter = *processor.apvts.getParameter (id);
        // The host-facing setter takes a normalised value, so the plain index or mode goes through
        // the parameter's own range first.
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
    }

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (stereoInput ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    processor.setBusesLayout (layout);
    processor.prepareToPlay (sampleRate, blockSize);
    processor.getIrLoader().waitUntilLoaded (10000);
}

int nextBlockStart (int start)
{
    // The modulus leaves room for a full block after every start: with 1000 samples, 768 gives 896
    // % 872 = 24. The clip must be longer than one block.
    return (start + blockSize) % (clip().getNumSamples() - blockSize);
}

benchmark::Counter realTimeFactor (double blocks)
{
    return benchmark::Counter (blocks * blockSize / sampleRate, benchmark::Counter::kIsRate);
}

} // namespace demo_clip
