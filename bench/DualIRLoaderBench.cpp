#include "framework/dsp/DualIRLoader.h"
#include "product/cabinets/StockCabinet.h"

#include <benchmark/benchmark.h>

namespace
{
/** Both slots convolving the stock cabinets, stereo at 48 kHz in 128-sample blocks.
    "x_realtime" is seconds of audio processed per second of one core. */
void cabinetSectionStereo (benchmark::State& state)
{
    constexpr int blockSize = 128;
    amp_dsp::DualIRLoader loader (amp_dsp::stockCabinetImpulse);
    loader.setStock (amp_dsp::DualIRLoader::A, 1);
    loader.setStock (amp_dsp::DualIRLoader::B, 0);
    loader.prepare ({ 48000.0, blockSize, 2 });
    loader.waitUntilLoaded (10000);

    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (c, i, 0.1f * (float) std::sin (0.03 * i));

    for (auto _ : state)
    {
        juce::dsp::AudioBlock<float> block (buffer);
        loader.process (block);
        benchmark::DoNotOptimize (buffer.getReadPointer (1));
    }

    state.counters["x_realtime"] = benchmark::Counter ((double) state.iterations() * blockSize / 48000.0, benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (cabinetSectionStereo)->Unit (benchmark::kMicrosecond);
