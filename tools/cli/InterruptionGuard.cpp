/*
 * Turns SIGINT and SIGTERM into a flag that running work polls through requested(). The flag and
 * the saved handlers are shared globals, so guards must not overlap: an inner one would overwrite
 * the handlers the outer one has to restore.
 */
#include "tools/cli/InterruptionGuard.h"

#include <atomic>
#include <csignal>

namespace ostravel_cli
{

namespace
{
    std::atomic<bool> stopRequested { false };
    static_assert (std::atomic<bool>::is_always_lock_free, "read in a signal handler");

    using Handler = void (*) (int);
    Handler previousInterrupt = SIG_DFL, previousTerminate = SIG_DFL;

    extern "C" void requestStop (int signalNumber)
    {
        // exchange returns the old value, so the first signal just sets the flag and the second
        // enters the branch.
        if (stopRequested.exchange (true))
        {
            // Without the default action back in place, raise would lead into this handler again.
            std::signal (signalNumber, SIG_DFL);
            std::raise (signalNumber);
        }
    }
}

InterruptionGuard::InterruptionGuard()
{
    stopRequested = false;
    previousInterrupt = std::signal (SIGINT, requestStop);
    previousTerminate = std::signal (SIGTERM, requestStop);
}

InterruptionGuard::~InterruptionGuard()
{
    std::signal (SIGINT, previousInterrupt);
    std::signal (SIGTERM, previousTerminate);
}

bool InterruptionGuard::requested()
{
    return stopRequested.load();
}

} // namespace ostravel_cli
