#pragma once

#include <cstddef>

namespace test_support
{

/** Counts heap allocations made on the current thread while an instance is alive.

    The test binary replaces the global operator new, so every allocation through new, new[]
    and the standard containers is seen; other threads (JUCE's background queues, the loader's
    worker) are not counted.
*/
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    std::size_t count() const;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

private:
    std::size_t startCount;
    bool wasCounting;
};

} // namespace test_support
