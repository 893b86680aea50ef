#pragma once

namespace ostravel_cli
{

/** While one lives, SIGINT and SIGTERM ask the work in hand to stop rather than end the process,
    so that no half-written file is left behind; a second signal ends it at once. */
class InterruptionGuard
{
public:
    InterruptionGuard();
    ~InterruptionGuard();

    InterruptionGuard (const InterruptionGuard&) = delete;
    InterruptionGuard& operator= (const InterruptionGuard&) = delete;

    /** Whether a signal arrived since the guard was made. */
    static bool requested();
};

} // namespace ostravel_cli
