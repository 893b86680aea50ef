#include "product/processor/VeskerAmpProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
/** The whole processor, mono in and stereo out at 48 kHz, fed real blocks of `block` samples
    after being prepared for `declared`: hosts such as Ardour declare 8192 whatever they send.
    Compare each "declared:8192" row with the row of its own size. "x_realtime" is seconds of
    audio processed per second of one core. */
void processorAtRealBlocks (benchmark::State& state)
{
    const auto block = (int) state.range (0);
    const auto declared = (int) state.range (1) == 0 ? block : (int) state.range (1);

    VeskerAmpProcessor processor;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    processor.setBusesLayout (layout);
    processor.prepareToPlay (48000.0, declared);
    processor.getIrLoader().waitUntilLoaded (10000);

    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    juce::Random random (1);
    std::int64_t samples = 0;

    for (auto _ : state)
    {
        for (int i = 0; i < block; ++i)
            buffer.setSample (0, i, 0.2f * (random.nextFloat() - 0.5f));
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (1));
        samples += block;
    }

    state.counters["x_realtime"] = benchmark::Counter ((double) samples / 48000.0, benchmark::Counter::kIsRate);
}
} // namespace

// declared 0: prepared for the real block size.
BENCHMARK (processorAtRealBlocks)
    ->ArgNames ({ "block", "declared" })
    ->ArgsProduct ({ { 32, 64, 128 }, { 0, 8192 } })
    ->Unit (benchmark::kMicrosecond);
