#pragma once

#include "product/processor/VeskerAmpProcessor.h"

#include <benchmark/benchmark.h>

/** What the processor benchmarks share: the demo clip and the processor as a host runs it on a
    guitar, 48 kHz, 128-sample blocks, mono in and stereo out. */
namespace demo_clip
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 128;

/** assets/demo_di.wav, read once. */
const juce::AudioBuffer<float>& clip();

/** Sets the oversampling factor index and mode, the mono-in (or stereo-in) / stereo-out layout,
    prepares the processor and waits for its cabinets. */
void prepare (VeskerAmpProcessor& processor, int factorIndex, int mode, bool stereoInput = false);

/** The start of the clip's next block, wrapping round before its end. */
int nextBlockStart (int start);

/** Seconds of audio per second of one core, for a benchmark that processed this many blocks. */
benchmark::Counter realTimeFactor (double blocks);
} // namespace demo_clip
