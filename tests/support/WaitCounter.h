#pragma once

#include <cstddef>

namespace test_support
{

/** Counts calls that can make the current thread wait, made on it while an instance is alive:
    mutex and read-write locks, condition and semaphore waits, sleeps and joins.

    The test binary interposes those POSIX functions (so this exists on Linux only), which sees
    the calls of our code, of JUCE and of the standard library alike; other threads are not
    counted. A lock that happens to be free still counts: on the audio thread it could have been
    taken.
*/
class WaitCounter
{
public:
    WaitCounter();
    ~WaitCounter();

    std::size_t count() const;

    WaitCounter (const WaitCounter&) = delete;
    WaitCounter& operator= (const WaitCounter&) = delete;

private:
    std::size_t startCount;
    bool wasCounting;
};

} // namespace test_support
