#pragma once

namespace test_support
{

/** Delivers every message waiting on the message thread (callAsync callbacks, async updates),
    as the application's event loop would, then returns. Call it on the message thread. */
void dispatchPendingMessages();

} // namespace test_support
