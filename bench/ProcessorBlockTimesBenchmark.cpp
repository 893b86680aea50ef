#include "bench/DemoClipProcessor.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double percentile (std::vector<double> values, double fraction)
{
    std::sort (values.begin(), values.end());
    return values[(size_t) std::lround (fraction * (double) (values.size() - 1))];
}

void reportDistribution (benchmark::State& state, const std::vector<double>& blockMicroseconds, const char* prefix)
{
    const auto median = percentile (blockMicroseconds, 0.5);
    const auto worst = *std::max_element (blockMicroseconds.begin(), blockMicroseconds.end());
    const auto name = [prefix] (const char* figure) { return std::string (prefix) + figure; };

    state.counters[name ("median_us")] = median;
    state.counters[name ("p90_us")] = percentile (blockMicroseconds, 0.9);
    state.counters[name ("p99_us")] = percentile (blockMicroseconds, 0.99);
    state.counters[name ("max_us")] = worst;
    state.counters[name ("max_over_median")] = worst / median;
}

/** The time of every 128-sample block of the demo clip through the whole processor (mono in,
    stereo out), one pass of the clip per iteration after a pass to warm up.

    "all_" figures are over every block of every pass, the machine's interruptions included;
    "block_" figures take each block's best time over the passes, which leaves what the signal
    itself costs, so a block that is always expensive shows there. */
void processorBlockTimes (benchmark::State& state)
{
    const auto& clip = demo_clip::clip();
    VeskerAmpProcessor processor;
    demo_clip::prepare (processor, (int) state.range (0), (int) state.range (1));

    const auto blocksPerPass = clip.getNumSamples() / demo_clip::blockSize;
    juce::AudioBuffer<float> buffer (2, demo_clip::blockSize);
    juce::MidiBuffer midi;
    std::vector<double> pass ((size_t) blocksPerPass), all, best ((size_t) blocksPerPass, 1.0e30);
    all.reserve ((size_t) blocksPerPass * (size_t) state.max_iterations);

    const auto runPass = [&]
    {
        for (int b = 0; b < blocksPerPass; ++b)
        {
            buffer.copyFrom (0, 0, clip, 0, b * demo_clip::blockSize, demo_clip::blockSize);
            const auto start = Clock::now();
            processor.processBlock (buffer, midi);
            pass[(size_t) b] = std::chrono::duration<double, std::micro> (Clock::now() - start).count();
            benchmark::DoNotOptimize (buffer.getReadPointer (1));
        }
    };

    runPass();

    for (auto _ : state)
    {
        runPass();
        all.insert (all.end(), pass.begin(), pass.end());
        for (size_t b = 0; b < pass.size(); ++b)
            best[b] = std::min (best[b], pass[b]);
    }

    reportDistribution (state, all, "all_");
    reportDistribution (state, best, "block_");
}

} // namespace

BENCHMARK (processorBlockTimes)
    ->ArgNames ({ "factor", "mode" })
    ->ArgsProduct ({ { 0, 1, 2 }, { 0, 1 } })
    ->Iterations (8)
    ->Unit (benchmark::kMillisecond);
