#include "product/dsp/VeskerAmpEngine.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
/** The engine with default knobs on a guitar: decaying plucked harmonics re-plucked twice a second,
    the same signal on both channels as a mono guitar on a stereo bus. Reports the engine-rate time
    per stereo sample and how many times faster than real time that is. */
void BM_VeskerAmpEngineStereo (benchmark::State& state)
{
    const double rate = static_cast<double> (state.range (0));
    const int blockSize = 512;

    amp_dsp::VeskerAmpEngine engine;
    const float defaults[] = { 1.0f, 0.55f, 0.5f, 0.6f, 0.25f, 0.62f };
    for (unsigned i = 0; i < 6; ++i)
        engine.setParameter (i, defaults[i]);
    engine.prepare ({ rate, static_cast<juce::uint32> (blockSize), 2 });

    const int length = static_cast<int> (rate);
    juce::AudioBuffer<float> guitar (2, length);
    for (int n = 0; n < length; ++n)
    {
        const double t = std::fmod (n / rate, 0.5);
        double v = 0.0;
        for (int h = 1; h <= 6; ++h)
            v += std::exp (-3.0 * h * t) * std::sin (6.283185307179586 * 110.0 * h * t) / h;
        guitar.setSample (0, n, static_cast<float> (0.3 * v));
        guitar.setSample (1, n, static_cast<float> (0.3 * v));
    }

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::ScopedNoDenormals noDenormals;
    int position = 0;
    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, guitar, ch, position, blockSize);
        juce::dsp::AudioBlock<float> block (buffer);
        engine.process (block);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        position = position + 2 * blockSize > length ? 0 : position + blockSize;
    }

    const double samples = static_cast<double> (state.iterations()) * blockSize;
    state.SetItemsProcessed (static_cast<int64_t> (samples));
    // Seconds per stereo sample (shown with an SI prefix, "n" for ns), and seconds of audio per
    // second of processing, that is how many times faster than real time.
    state.counters["per_sample"] = benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_realtime"] = benchmark::Counter (samples / rate, benchmark::Counter::kIsRate);
}
BENCHMARK (BM_VeskerAmpEngineStereo)->Arg (192000)->Arg (384000)->Unit (benchmark::kMicrosecond);
} // namespace
