/*
 * Checks that the watcher reports a latency change of a real amp processor through the message
 * loop, and stays quiet when a parameter without influence on latency moves.
 */
#include "framework/standalone/ProcessorLatencyWatcher.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ParameterValues.h"
#include "tests/support/TestAmpProcessor.h"

#include <gtest/gtest.h>

namespace
{

TEST (ProcessorLatencyWatcher, CallsOnTheMessageThreadWhenTheOversamplingChangesTheLatency)
{
    test_support::TestAmpProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    const auto before = processor.getLatencySamples();

    std::vector<int> seen;
    // Records the latency as read inside each callback, so the test sees what a listener would see
    // at that moment.
    amp_ui::ProcessorLatencyWatcher watcher (processor, [&] { seen.push_back (processor.getLatencySamples()); });

    test_support::setPlainValue (processor, "os_mode", 1.0f);
    test_support::setPlainValue (processor, "os_factor", 2.0f);
    // Waits for a changed value rather than a number of calls, since two parameters were set. The
    // assertion also protects the seen.back() below from an empty vector.
    ASSERT_TRUE (test_support::dispatchMessagesUntil ([&] { return ! seen.empty() && seen.back() != before; }));
    EXPECT_GT (seen.back(), before) << "8x linear phase is later than 4x IIR";

    const auto calls = seen.size();
    test_support::setPlainValue (processor, "post_lpf", 5000.0f);
    test_support::dispatchPendingMessages();
    EXPECT_EQ (seen.size(), calls) << "other controls leave the latency alone";
}

} // namespace
