/*
 * Replaces the global operator new and delete so that tests can count heap allocations per thread.
 * The new operators go through two helpers that note the allocation and then call malloc. An
 * AllocationCounter switches the counting on for its own thread and reports the growth since it
 * was made.
 */
#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace
{
    // Per thread, so that background work does not disturb a test's count and no locking is
    // needed.
    thread_local bool countingOnThisThread = false;
    thread_local std::size_t allocationsOnThisThread = 0;

    void* allocate (std::size_t size)
    {
        test_support::detail::noteAllocation();

        // malloc(0) may return null, which would look like a failure, so an empty request takes
        // one byte.
        if (auto* memory = std::malloc (size == 0 ? 1 : size))
            return memory;

        throw std::bad_alloc();
    }

    // Over-aligned blocks come from malloc too, with the block's own address kept just below
    // the aligned one: portable, where aligned_alloc is not (Windows has none).
    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        test_support::detail::noteAllocation();

        // At least pointer size, so that the slot just below the aligned address is itself aligned
        // for a pointer.
        const auto align = std::max (static_cast<std::size_t> (alignment), sizeof (void*));
        auto* block = static_cast<char*> (std::malloc (size + align + sizeof (void*)));
        if (block == nullptr)
            throw std::bad_alloc();

        const auto first = reinterpret_cast<std::uintptr_t> (block + sizeof (void*));
        // Rounds up to the next multiple: with a block at 1008, 8-byte pointers and alignment 32,
        // first is 1016, the result is 1024 and the block's address is kept at 1016.
        auto* aligned = reinterpret_cast<void**> ((first + align - 1) / align * align);
        aligned[-1] = block;
        return aligned;
    }

    void freeAligned (void* memory) noexcept
    {
        if (memory != nullptr)
            std::free (static_cast<void**> (memory)[-1]);
    }
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
// The nothrow forms must return null, so the helper's bad_alloc is caught here.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void operator delete (void* memory) noexcept { std::free (memory); }
void operator delete[] (void* memory) noexcept { std::free (memory); }
void operator delete (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { std::free (memory); }
// Aligned forms must go through freeAligned, because their pointer is not the one malloc returned.
void operator delete (void* memory, std::align_val_t) noexcept { freeAligned (memory); }
void operator delete[] (void* memory, std::align_val_t) noexcept { freeAligned (memory); }
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept { freeAligned (memory); }
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept { freeAligned (memory); }

namespace test_support
{

// Runs inside operator new, so it must not allocate itself.
void detail::noteAllocation() noexcept
{
    if (countingOnThisThread)
        ++allocationsOnThisThread;
}

// Remembers the total and the earlier flag instead of resetting them, so counters can nest: an
// inner one leaves the outer one counting when it ends.
AllocationCounter::AllocationCounter()
    : startCount (allocationsOnThisThread), wasCounting (countingOnThisThread)
{
    countingOnThisThread = true;
}

AllocationCounter::~AllocationCounter()
{
    countingOnThisThread = wasCounting;
}

// Must be called on the thread that made the counter, as the total it subtracts from is per
// thread.
std::size_t AllocationCounter::count() const
{
    return allocationsOnThisThread - startCount;
}

} // namespace test_support
