#include "framework/dsp/DualIRLoader.h"
#include "product/cabinets/StockCabinet.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
enum Response { stockMono = 0, userMono = 1, userStereo = 2 };

/** A two-second user response in a temporary WAV file, as a user would load it. */
const juce::File& twoSecondFile (int channels)
{
    static const auto write = [] (int numChannels)
    {
        auto file = juce::File::createTempFile (numChannels == 1 ? "mono.wav" : "stereo.wav");
        juce::Random random (numChannels);
        juce::AudioBuffer<float> response (numChannels, 96000);
        for (int c = 0; c < numChannels; ++c)
            for (int n = 0; n < response.getNumSamples(); ++n)
                response.setSample (c, n, (random.nextFloat() - 0.5f) * (float) std::exp (-n / 20000.0));

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (file.createOutputStream().release(), 48000.0, (unsigned int) numChannels, 24, {}, 0));
        writer->writeFromAudioSampleBuffer (response, 0, response.getNumSamples());
        return file;
    };
    static const juce::File mono = write (1), stereo = write (2);
    return channels == 1 ? mono : stereo;
}

void loadBothSlots (amp_dsp::DualIRLoader& loader, int response, int declared)
{
    for (auto slot : { amp_dsp::DualIRLoader::A, amp_dsp::DualIRLoader::B })
    {
        if (response == stockMono)
            loader.setStock (slot, slot == amp_dsp::DualIRLoader::A ? 1 : 0);
        else
            loader.loadFile (slot, twoSecondFile (response == userMono ? 1 : 2));
    }
    loader.setBlend (0.5f);
    loader.prepare ({ 48000.0, (juce::uint32) declared, 2 });
    loader.waitUntilLoaded (60000);
}

/** The cabinet section alone (both slots, blend 0.5), stereo at 48 kHz in real blocks of
    `block` samples, prepared for `declared` samples (0: the real size). Time is per block. */
void cabinetSectionAtRealBlocks (benchmark::State& state)
{
    const auto response = (int) state.range (0);
    const auto block = (int) state.range (1);
    const auto declared = state.range (2) == 0 ? block : (int) state.range (2);

    amp_dsp::DualIRLoader loader (amp_dsp::stockCabinetImpulse);
    loadBothSlots (loader, response, declared);

    juce::AudioBuffer<float> buffer (2, block);
    juce::Random random (3);

    for (auto _ : state)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < block; ++i)
                buffer.setSample (c, i, 0.2f * (random.nextFloat() - 0.5f));
        juce::dsp::AudioBlock<float> audio (buffer);
        loader.process (audio);
        benchmark::DoNotOptimize (buffer.getReadPointer (1));
    }

    state.counters["x_realtime"] = benchmark::Counter ((double) state.iterations() * block / 48000.0, benchmark::Counter::kIsRate);
}
/** How even the cost of 128-sample blocks is: each of 40000 blocks timed on its own. The blocks'
    positions in the largest partition's block of eight set what work they do, so the slowest
    position's median against the overall median shows the spread the convolution makes itself,
    apart from the machine's noise in the slowest 0.1 %. */
void cabinetSectionBlockSpread (benchmark::State& state)
{
    constexpr int block = 128;
    amp_dsp::DualIRLoader loader (amp_dsp::stockCabinetImpulse);
    loadBothSlots (loader, (int) state.range (0), block);

    juce::AudioBuffer<float> buffer (2, block);
    juce::Random random (5);
    std::vector<double> times (40000);

    for (auto _ : state)
    {
        for (auto& time : times)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < block; ++i)
                    buffer.setSample (c, i, 0.2f * (random.nextFloat() - 0.5f));

            const auto start = std::chrono::steady_clock::now();
            juce::dsp::AudioBlock<float> audio (buffer);
            loader.process (audio);
            time = std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - start).count();
        }
    }

    const auto medianOf = [] (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        return values[values.size() / 2];
    };

    auto slowestPosition = 0.0;
    for (size_t position = 0; position < 8; ++position)
    {
        std::vector<double> atPosition;
        for (auto i = position; i < times.size(); i += 8)
            atPosition.push_back (times[i]);
        slowestPosition = std::max (slowestPosition, medianOf (atPosition));
    }

    const auto median = medianOf (times);
    std::sort (times.begin(), times.end());
    state.counters["median_us"] = median;
    state.counters["slowest_position_over_median"] = slowestPosition / median;
    state.counters["p999_over_median"] = times[times.size() * 999 / 1000] / median;
}
} // namespace

BENCHMARK (cabinetSectionBlockSpread)->ArgName ("response")->DenseRange (stockMono, userStereo)->Iterations (1)->Unit (benchmark::kMillisecond);

BENCHMARK (cabinetSectionAtRealBlocks)
    ->ArgNames ({ "response", "block", "declared" })
    ->ArgsProduct ({ { stockMono, userMono, userStereo }, { 32, 64, 128, 512 }, { 0, 8192 } })
    ->Unit (benchmark::kMicrosecond);
