#include "bench/DemoClipProcessor.h"
#include "framework/dsp/DualIRLoader.h"
#include "framework/dsp/oversampling/HalfBandOversampler.h"
#include "framework/processor/InputStage.h"
#include "framework/processor/PostStage.h"
#include "product/cabinets/StockCabinet.h"
#include "product/dsp/VeskerAmpEngine.h"

#include <chrono>

namespace
{
using Clock = std::chrono::steady_clock;

/** The oversampling filters of one configuration, for one channel. */
class Oversampler
{
public:
    Oversampler (int factorIndex, int mode)
        : filters (1, (size_t) factorIndex + 1,
                   mode == 0 ? amp_dsp::HalfBandOversampler::Filter::polyphaseIir
                             : amp_dsp::HalfBandOversampler::Filter::equirippleFir)
    {
        filters.initProcessing (demo_clip::blockSize);
    }

    juce::dsp::AudioBlock<float> up (juce::dsp::AudioBlock<float>& block) { return filters.processSamplesUp (block); }
    void down (juce::dsp::AudioBlock<float>& block) { filters.processSamplesDown (block); }

private:
    amp_dsp::HalfBandOversampler filters;
};

/** The processor's stages built one by one at the processor's defaults, mono, so each can be timed. */
struct ChainOfStages
{
    ChainOfStages (int factorIndex, int mode) : oversampler (factorIndex, mode)
    {
        const juce::dsp::ProcessSpec spec { demo_clip::sampleRate, demo_clip::blockSize, 1 };
        input.prepare (spec.sampleRate);

        // The product's knob defaults, which reach the engine multiplied by 0.1.
        const float knobs[] { 1.0f, 0.55f, 0.5f, 0.6f, 0.25f, 0.62f };
        for (unsigned i = 0; i < 6; ++i)
            engine.setParameter (i, knobs[i]);
        const auto factor = 1u << (factorIndex + 1);
        engine.prepare ({ spec.sampleRate * factor, spec.maximumBlockSize * factor, 1 });

        cabinets.setStock (amp_dsp::DualIRLoader::A, 1);
        cabinets.setStock (amp_dsp::DualIRLoader::B, 0);
        cabinets.prepare (spec);
        cabinets.waitUntilLoaded (10000);
        post.prepare (spec);
    }

    amp_ui::InputStage input;
    Oversampler oversampler;
    amp_dsp::VeskerAmpEngine engine;
    amp_dsp::DualIRLoader cabinets { amp_dsp::stockCabinetImpulse };
    amp_ui::PostStage post;
};

enum Section { whole, inputStage, upsampling, engine, downsampling, cabinets, postStage, numSections };

constexpr const char* sectionNames[numSections] { "whole_us", "input_us",     "up_us",  "engine_us",
                                                  "down_us",  "cabinets_us", "post_us" };

/** Where the processor's time goes, in microseconds per 128-sample block of the demo clip: the
    whole processor, and beside it on the same blocks its stages one after another, each timed.
    "outside_engine_us" is the whole minus the engine, "overhead_us" what the stages leave of the
    whole (parameter reads, channel set-up, the engine's parameter forwarding, the fade). */
void processorTimeSplit (benchmark::State& state)
{
    const auto factorIndex = (int) state.range (0);
    const auto mode = (int) state.range (1);
    const auto& clip = demo_clip::clip();

    VeskerAmpProcessor processor;
    demo_clip::prepare (processor, factorIndex, mode);
    ChainOfStages chain (factorIndex, mode);

    juce::AudioBuffer<float> stereo (2, demo_clip::blockSize), mono (1, demo_clip::blockSize);
    juce::MidiBuffer midi;
    Clock::duration spent[numSections] {};
    int position = 0;

    for (auto _ : state)
    {
        stereo.copyFrom (0, 0, clip, 0, position, demo_clip::blockSize);
        mono.copyFrom (0, 0, clip, 0, position, demo_clip::blockSize);
        juce::dsp::AudioBlock<float> block (mono);
        juce::ScopedNoDenormals noDenormals;

        Clock::time_point marks[numSections + 1];
        marks[0] = Clock::now();
        processor.processBlock (stereo, midi);
        marks[1] = Clock::now();
        chain.input.process (block);
        marks[2] = Clock::now();
        auto upsampled = chain.oversampler.up (block);
        marks[3] = Clock::now();
        chain.engine.process (upsampled);
        marks[4] = Clock::now();
        chain.oversampler.down (block);
        marks[5] = Clock::now();
        chain.cabinets.process (block);
        marks[6] = Clock::now();
        chain.post.process (block);
        marks[7] = Clock::now();

        for (int s = 0; s < numSections; ++s)
            spent[s] += marks[s + 1] - marks[s];

        benchmark::DoNotOptimize (stereo.getReadPointer (1));
        benchmark::DoNotOptimize (mono.getReadPointer (0));
        position = demo_clip::nextBlockStart (position);
    }

    const auto perBlock = [&state] (Clock::duration d)
    {
        return std::chrono::duration<double, std::micro> (d).count() / (double) state.iterations();
    };

    auto stages = 0.0;
    for (int s = 0; s < numSections; ++s)
    {
        state.counters[sectionNames[s]] = perBlock (spent[s]);
        stages += s == whole ? 0.0 : perBlock (spent[s]);
    }

    state.counters["outside_engine_us"] = perBlock (spent[whole]) - perBlock (spent[engine]);
    state.counters["overhead_us"] = perBlock (spent[whole]) - stages;
}

} // namespace

BENCHMARK (processorTimeSplit)
    ->ArgNames ({ "factor", "mode" })
    ->ArgsProduct ({ { 0, 1, 2 }, { 0, 1 } })
    ->Unit (benchmark::kMicrosecond);
