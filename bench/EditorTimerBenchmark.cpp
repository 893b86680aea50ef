#include "framework/editor/AmpEditorBase.h"
#include "product/processor/VeskerAmpProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace
{
/** What the editor's 50 ms timer costs the message thread at each tick: its status lines, and the
    meter area it asks to repaint, painted into the window's image as JUCE's software renderer
    paints a window's dirty region (the whole component tree, clipped to that area). The meter
    moves by a step at every tick, as it does while a guitar plays. "core_percent" is the share of
    one core that twenty ticks a second take. */
void editorTimerTick (benchmark::State& state)
{
    VeskerAmpProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto& timerOwner = dynamic_cast<amp_ui::AmpEditorBase&> (*editor).getPanel();

    juce::Image window (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    {
        juce::Graphics g (window);
        editor->paintEntireComponent (g, true);
    }

    const juce::Rectangle<int> meterArea (500, 20, 140, 26);
    auto tick = 0;
    const auto start = std::chrono::steady_clock::now();

    for (auto _ : state)
    {
        processor.engineMeter.store (-0.05f * (float) (tick++ % 64));
        timerOwner.timerCallback();

        juce::Graphics g (window);
        g.reduceClipRegion (meterArea);
        editor->paintEntireComponent (g, true);
    }

    // Twenty ticks a second.
    const auto perTick = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count() / (double) state.iterations();
    state.counters["core_percent"] = 100.0 * 20.0 * perTick;
}
} // namespace

BENCHMARK (editorTimerTick)->Unit (benchmark::kMicrosecond);
