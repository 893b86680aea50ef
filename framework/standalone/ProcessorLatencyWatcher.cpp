/*
 * Turns a processor's latency reports into a callback through AsyncUpdater, which merges reports
 * arriving before the message thread handles them.
 */
#include "framework/standalone/ProcessorLatencyWatcher.h"

namespace amp_ui
{

ProcessorLatencyWatcher::ProcessorLatencyWatcher (juce::AudioProcessor& processorToWatch, std::function<void()> callback)
    : processor (processorToWatch), onLatencyChanged (std::move (callback))
{
    processor.addListener (this);
}

ProcessorLatencyWatcher::~ProcessorLatencyWatcher()
{
    // The listener goes first, so that no report can trigger a new update after the cancel.
    processor.removeListener (this);
    cancelPendingUpdate();
}

void ProcessorLatencyWatcher::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    if (details.latencyChanged)
        triggerAsyncUpdate();
}

void ProcessorLatencyWatcher::handleAsyncUpdate()
{
    if (onLatencyChanged != nullptr)
        onLatencyChanged();
}

} // namespace amp_ui
