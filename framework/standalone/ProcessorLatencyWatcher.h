#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace amp_ui
{

/** Tells the message thread when the processor reports a new latency (after the oversampling
    factor or filter changed), so the window title can follow it. The processor may report
    from any thread; the call always comes on the message thread. */
class ProcessorLatencyWatcher : private juce::AudioProcessorListener,
                                private juce::AsyncUpdater
{
public:
    ProcessorLatencyWatcher (juce::AudioProcessor& processor, std::function<void()> onLatencyChanged);
    ~ProcessorLatencyWatcher() override;

private:
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void handleAsyncUpdate() override;

    juce::AudioProcessor& processor;
    std::function<void()> onLatencyChanged;
};

} // namespace amp_ui
