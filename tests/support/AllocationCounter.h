#pragma once

#include <cstddef>

namespace test_support
{

/** Counts heap allocations made on the current thread while an instance is alive.

    The test binary replaces the global operator new, so every allocation through new, new[]
    and the standard containers is seen; on Linux it also interposes the C library's allocation
    functions, which JUCE's heap blocks (audio buffers, memory blocks) call, so an allocation
    through new may count twice there. Other threads (JUCE's background queues, the loader's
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

namespace detail
{
    /** Called by every allocation function the test binary replaces. */
    void noteAllocation() noexcept;
}

} // namespace test_support
