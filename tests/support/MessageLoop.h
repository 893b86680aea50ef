#pragma once

#include <functional>

namespace test_support
{

/** Delivers every message waiting on the message thread (callAsync callbacks, async updates),
    as the application's event loop would, then returns. Call it on the message thread. */
void dispatchPendingMessages();

/** Delivers messages, timers included, until the condition holds or the time is up; returns
    whether it holds. */
bool dispatchMessagesUntil (const std::function<bool()>& condition, int timeoutMs = 5000);

} // namespace test_support
