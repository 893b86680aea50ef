#include "bench/DemoClipProcessor.h"

namespace
{
/** The whole processor on the demo clip: 48 kHz, 128-sample blocks, mono in, stereo out.
    "x_realtime" is seconds of audio processed per second of one core. */
void processorOnDemoClip (benchmark::State& state)
{
    const auto& clip = demo_clip::clip();
    VeskerAmpProcessor processor;
    demo_clip::prepare (processor, (int) state.range (0), (int) state.range (1));

    juce::AudioBuffer<float> buffer (2, demo_clip::blockSize);
    juce::MidiBuffer midi;
    int position = 0;

    for (auto _ : state)
    {
        buffer.copyFrom (0, 0, clip, 0, position, demo_clip::blockSize);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (1));
        position = demo_clip::nextBlockStart (position);
    }

    state.counters["x_realtime"] = demo_clip::realTimeFactor ((double) state.iterations());
    state.counters["latency_samples"] = processor.getLatencySamples();
}

/** A stereo input: the clip on the left and on the right either the clip again or the clip from
    half its length on. */
void processStereo (benchmark::State& state, bool channelsDiffer)
{
    const auto& clip = demo_clip::clip();
    VeskerAmpProcessor processor;
    demo_clip::prepare (processor, (int) state.range (0), (int) state.range (1), true);

    juce::AudioBuffer<float> buffer (2, demo_clip::blockSize);
    juce::MidiBuffer midi;
    int position = 0;
    int other = channelsDiffer ? demo_clip::nextBlockStart (clip.getNumSamples() / 2) : 0;

    for (auto _ : state)
    {
        buffer.copyFrom (0, 0, clip, 0, position, demo_clip::blockSize);
        buffer.copyFrom (1, 0, clip, 0, other, demo_clip::blockSize);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (1));
        position = demo_clip::nextBlockStart (position);
        other = demo_clip::nextBlockStart (other);
    }

    state.counters["x_realtime"] = demo_clip::realTimeFactor ((double) state.iterations());
}

/** The same with a stereo input whose channels differ: the clip on the left and, on the right,
    the clip from half its length on, as two takes of one part. */
void processorOnDemoClipStereo (benchmark::State& state)
{
    processStereo (state, true);
}

/** A stereo input whose channels are the same: the clip on both, as a mono source on a stereo bus. */
void processorOnDemoClipStereoIdentical (benchmark::State& state)
{
    processStereo (state, false);
}
} // namespace

BENCHMARK (processorOnDemoClip)
    ->ArgNames ({ "factor", "mode" })
    ->ArgsProduct ({ { 0, 1, 2 }, { 0, 1 } })
    ->Unit (benchmark::kMicrosecond);

BENCHMARK (processorOnDemoClipStereo)
    ->ArgNames ({ "factor", "mode" })
    ->ArgsProduct ({ { 0, 1, 2 }, { 0, 1 } })
    ->Unit (benchmark::kMicrosecond);

BENCHMARK (processorOnDemoClipStereoIdentical)
    ->ArgNames ({ "factor", "mode" })
    ->ArgsProduct ({ { 0, 1, 2 }, { 0, 1 } })
    ->Unit (benchmark::kMicrosecond);
