// The C library's allocation functions, counted for AllocationCounter like operator new: JUCE's
// heap blocks allocate through them. glibc's own allocator does the work behind each, so free
// stays the C library's own. Linux (glibc) only.

#include "tests/support/AllocationCounter.h"

#include <cerrno>
#include <cstddef>

// C linkage gives these definitions the library's own unmangled names, so calls to malloc and the
// rest resolve here.
extern "C"
{
    void* __libc_malloc (std::size_t size);
    void* __libc_calloc (std::size_t count, std::size_t size);
    void* __libc_realloc (void* memory, std::size_t size);
    void* __libc_memalign (std::size_t alignment, std::size_t size);
    void* __libc_valloc (std::size_t size);
    void* __libc_pvalloc (std::size_t size);

    // The note comes before the allocation, so a request that fails counts as well. noteAllocation
    // must not allocate through these functions itself, or it would re-enter them.
    void* malloc (std::size_t size)
    {
        test_support::detail::noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        test_support::detail::noteAllocation();
        return __libc_calloc (count, size);
    }

    // Counts one per call, even when the block shrinks or stays where it is.
    void* realloc (void* memory, std::size_t size)
    {
        test_support::detail::noteAllocation();
        return __libc_realloc (memory, size);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        test_support::detail::noteAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        test_support::detail::noteAllocation();
        return __libc_memalign (alignment, size);
    }

    // Reports failure through the return value and leaves *memory as it was; only success stores a
    // pointer.
    int posix_memalign (void** memory, std::size_t alignment, std::size_t size)
    {
        test_support::detail::noteAllocation();
        // With 8-byte pointers, 24 passes the first test but 24 & 23 = 16, so it gives EINVAL; 16
        // & 15 = 0 goes through. A refused request has already been counted.
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        auto* allocated = __libc_memalign (alignment, size);
        if (allocated == nullptr)
            return ENOMEM;

        *memory = allocated;
        return 0;
    }

    void* valloc (std::size_t size)
    {
        test_support::detail::noteAllocation();
        return __libc_valloc (size);
    }

    void* pvalloc (std::size_t size)
    {
        test_support::detail::noteAllocation();
        return __libc_pvalloc (size);
    }
}
