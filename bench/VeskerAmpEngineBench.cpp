#include "product/dsp/VeskerAmpEngine.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
enum class Channels
{
    one,               // a mono block, as the processor runs a mono input
    sameOnBoth,        // a mono guitar on a stereo bus: both channels carry the same signal
    differentOnEach    // two guitars, a fifth apart
};

/** Decaying plucked harmonics re-plucked twice a second. */
float pluck (int n, double rate, double detune)
{
    const double t = std::fmod (n / rate, 0.5);
    double v = 0.0;
    for (int h = 1; h <= 6; ++h)
        v += std::exp (-3.0 * h * t) * std::sin (6.283185307179586 * 110.0 * detune * h * t) / h;
    return static_cast<float> (0.3 * v);
}

/** The engine with default knobs on a guitar. Reports the engine-rate time per sample (per frame
    of all channels) and how many times faster than real time that is. */
void engineOnGuitar (benchmark::State& state, Channels channels, bool switchingChannels = false)
{
    const double rate = static_cast<double> (state.range (0));
    const int blockSize = 512;
    const int numChannels = channels == Channels::one ? 1 : 2;

    amp_dsp::VeskerAmpEngine engine;
    const float defaults[] = { 1.0f, 0.55f, 0.5f, 0.6f, 0.25f, 0.62f };
    for (unsigned i = 0; i < 6; ++i)
        engine.setParameter (i, defaults[i]);
    engine.prepare ({ rate, static_cast<juce::uint32> (blockSize), static_cast<juce::uint32> (numChannels) });

    const int length = static_cast<int> (rate);
    juce::AudioBuffer<float> guitar (numChannels, length);
    for (int n = 0; n < length; ++n)
        for (int ch = 0; ch < numChannels; ++ch)
            guitar.setSample (ch, n, pluck (n, rate, channels == Channels::differentOnEach && ch == 1 ? 1.5 : 1.0));

    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::ScopedNoDenormals noDenormals;
    int position = 0;
    int blocks = 0;
    for (auto _ : state)
    {
        // The switch flips every sixth block (16 ms at 192 kHz), so its 15 ms ramp runs nearly always.
        if (switchingChannels && ++blocks % 6 == 0)
            engine.setParameter (amp_dsp::VeskerAmpEngine::Channel, (blocks / 6) % 2 == 0 ? 1.0f : 0.0f);

        for (int ch = 0; ch < numChannels; ++ch)
            buffer.copyFrom (ch, 0, guitar, ch, position, blockSize);
        juce::dsp::AudioBlock<float> block (buffer);
        engine.process (block);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        position = position + 2 * blockSize > length ? 0 : position + blockSize;
    }

    const double samples = static_cast<double> (state.iterations()) * blockSize;
    state.SetItemsProcessed (static_cast<int64_t> (samples));
    // Seconds per sample (shown with an SI prefix, "n" for ns), and seconds of audio per second of
    // processing, that is how many times faster than real time.
    state.counters["per_sample"] = benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_realtime"] = benchmark::Counter (samples / rate, benchmark::Counter::kIsRate);
}

void BM_VeskerAmpEngineMono (benchmark::State& state)
{
    engineOnGuitar (state, Channels::one);
}

/** The same guitar on both channels: the engine runs them in lockstep. */
void BM_VeskerAmpEngineStereo (benchmark::State& state)
{
    engineOnGuitar (state, Channels::sameOnBoth);
}

void BM_VeskerAmpEngineTwoGuitars (benchmark::State& state)
{
    engineOnGuitar (state, Channels::differentOnEach);
}

/** A mono block while the channel switch keeps cross-fading the two preamp channels. */
void BM_VeskerAmpEngineMonoSwitchingChannels (benchmark::State& state)
{
    engineOnGuitar (state, Channels::one, true);
}

BENCHMARK (BM_VeskerAmpEngineMono)->Arg (192000)->Arg (384000)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_VeskerAmpEngineStereo)->Arg (192000)->Arg (384000)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_VeskerAmpEngineTwoGuitars)->Arg (192000)->Arg (384000)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_VeskerAmpEngineMonoSwitchingChannels)->Arg (192000)->Unit (benchmark::kMicrosecond);
} // namespace
