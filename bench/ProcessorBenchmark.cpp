#include "product/processor/VeskerAmpProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
constexpr int blockSize = 128;

const juce::AudioBuffer<float>& demoClip()
{
    static const auto clip = []
    {
        juce::WavAudioFormat wav;
        const juce::File file (OSTRAVEL_SOURCE_DIR "/assets/demo_di.wav");
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
        juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
        return buffer;
    }();
    return clip;
}

/** The whole processor on the demo clip: 48 kHz, 128-sample blocks, mono in, stereo out.
    "x_realtime" is seconds of audio processed per second of one core. */
void processorOnDemoClip (benchmark::State& state)
{
    const auto factorIndex = (float) state.range (0);
    const auto mode = (float) state.range (1);
    const auto& clip = demoClip();

    VeskerAmpProcessor processor;
    for (const auto& [id, value] : { std::pair { "os_factor", factorIndex }, std::pair { "os_mode", mode } })
    {
        auto& parameter = *processor.apvts.getParameter (id);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
    }

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    processor.setBusesLayout (layout);
    processor.prepareToPlay (48000.0, blockSize);
    processor.getIrLoader().waitUntilLoaded (10000);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    int position = 0;

    for (auto _ : state)
    {
        buffer.copyFrom (0, 0, clip, 0, position, blockSize);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (1));
        position = (position + blockSize) % (clip.getNumSamples() - blockSize);
    }

    state.counters["x_realtime"] = benchmark::Counter ((double) state.iterations() * blockSize / 48000.0, benchmark::Counter::kIsRate);
    state.counters["latency_samples"] = processor.getLatencySamples();
}

} // namespace

BENCHMARK (processorOnDemoClip)
    ->ArgNames ({ "factor", "mode" })
    ->ArgsProduct ({ { 0, 1, 2 }, { 0, 1 } })
    ->Unit (benchmark::kMicrosecond);
