/*
 * Checks what a parameter change does at once and what waits for the message thread. Values arrive
 * either through the parameter or by calling parameterChanged directly. Cabinet names change
 * before the call returns, whereas a new latency reaches the host only once the pending messages
 * are dispatched, so tests compare the state before and after that step.
 */
#include "tests/support/MessageLoop.h"
#include "tests/support/TestAmpProcessor.h"
#include "tests/support/ParameterValues.h"

#include <gtest/gtest.h>

namespace
{
using test_support::TestAmpProcessor;
using Slot = amp_dsp::DualIRLoader::Slot;

void runMessageLoop() { test_support::dispatchPendingMessages(); }

struct LatencyWatcher : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        // The host callback also covers other kinds of change, so only those flagged as latency
        // are counted.
        if (details.latencyChanged)
            ++latencyChanges;
    }
    int latencyChanges = 0;
};

TEST (ParameterChange, StockCabinetChoiceShowsItsNameBeforeTheWorkerLoadsIt)
{
    TestAmpProcessor processor;
    test_support::setPlainValue (processor, "ir_b_stock", 2.0f);
    EXPECT_EQ (processor.getIrLoader().getSourceName (Slot::B), "4x12 Closed Heavy");
}

TEST (ParameterChange, FractionalStockIndexIsTruncated)
{
    TestAmpProcessor processor;
    processor.parameterChanged ("ir_a_stock", 0.0f);
    // Calling the listener directly hands it the raw fraction. 1.9 must select index 1; rounding
    // would select 2.
    processor.parameterChanged ("ir_a_stock", 1.9f);
    EXPECT_EQ (processor.getIrLoader().getSourceName (Slot::A), "1x12 Open Alnico");
}

TEST (ParameterChange, OversamplingChangeReportsTheNewLatencyOnTheMessageThread)
{
    TestAmpProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    LatencyWatcher watcher;
    processor.addListener (&watcher);
    // Read after prepareToPlay, so that it is the latency of the prepared configuration.
    const auto before = processor.getLatencySamples();

    test_support::setPlainValue (processor, "os_mode", 1.0f);
    EXPECT_EQ (processor.getLatencySamples(), before) << "nothing happens before the message thread runs";
    runMessageLoop();

    EXPECT_GT (processor.getLatencySamples(), before) << "linear-phase filters add latency";
    EXPECT_EQ (watcher.latencyChanges, 1);

    processor.parameterChanged ("os_mode", 1.0f);  // notified again with the same value
    runMessageLoop();
    EXPECT_EQ (watcher.latencyChanges, 1) << "an unchanged latency does not bother the host";

    // A parameter that has no bearing on latency must not raise the count either.
    test_support::setPlainValue (processor, "post_hpf", 150.0f);
    runMessageLoop();
    EXPECT_EQ (watcher.latencyChanges, 1);
    // The watcher is declared after the processor and so is destroyed first; it has to be
    // unregistered while both still exist.
    processor.removeListener (&watcher);
}

TEST (ParameterChange, CallbackQueuedBeforeDestructionDoesNothing)
{
    auto processor = std::make_unique<TestAmpProcessor>();
    processor->prepareToPlay (48000.0, 512);
    test_support::setPlainValue (*processor, "os_factor", 2.0f);
    // Destroys the processor while its update is still queued. The test passes if dispatching that
    // update does no harm, as there is no state left to compare.
    processor.reset();
    runMessageLoop();  // the queued latency update must find its processor gone and stay quiet
    SUCCEED();
}

} // namespace
