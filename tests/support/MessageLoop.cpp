#include "tests/support/MessageLoop.h"

#include <juce_events/juce_events.h>

// JUCE's own event-loop step; modal loops are off in this build, so its runDispatchLoopUntil is not there.
namespace juce::detail { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

namespace test_support
{

void dispatchPendingMessages()
{
    while (juce::detail::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

bool dispatchMessagesUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        dispatchPendingMessages();
        juce::Thread::sleep (2);
    }
    return true;
}

} // namespace test_support
