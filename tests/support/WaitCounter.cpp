/*
 * Takes the place of the C library's locking, waiting, sleeping and joining functions and tallies
 * calls on threads that have asked for it. Each replacement reports to noteWait, then passes the
 * call to the real function, which is looked up by name on first use. A WaitCounter notes the
 * tally when it starts and reports the growth since, so the tally itself is never set back.
 */
#include "tests/support/WaitCounter.h"

#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

namespace
{
    // Both are per thread, so the replaced lock functions can update them without a lock or an
    // atomic.
    thread_local bool countingOnThisThread = false;
    thread_local std::size_t waitsOnThisThread = 0;

    void noteWait() noexcept
    {
        if (countingOnThisThread)
            ++waitsOnThisThread;
    }

    /** The C library's own function behind an interposed one. Looked up without a guarded static,
        whose guard could itself take a lock. */
    template <typename Function>
    Function real (std::atomic<Function>& cache, const char* name) noexcept
    {
        // Two threads may both find null here; they look up the same name and store the same
        // address, so relaxed order is enough.
        auto function = cache.load (std::memory_order_relaxed);
        if (function == nullptr)
        {
            // RTLD_NEXT skips the definition in this binary; finding that one again would make the
            // replacement call itself without end.
            function = reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
            cache.store (function, std::memory_order_relaxed);
        }
        return function;
    }
}

// Each counts, then calls the C library's function of the same name.
#define OSTRAVEL_COUNTED_WAIT(result, name, parameters, arguments)                        \
    extern "C" result name parameters                                                     \
    {                                                                                     \
        static std::atomic<result (*) parameters> function { nullptr };                 \
        noteWait();                                                                       \
        return real (function, #name) arguments;                                          \
    }

OSTRAVEL_COUNTED_WAIT (int, pthread_mutex_lock, (pthread_mutex_t* m), (m))
OSTRAVEL_COUNTED_WAIT (int, pthread_mutex_timedlock, (pthread_mutex_t* m, const struct timespec* t), (m, t))
OSTRAVEL_COUNTED_WAIT (int, pthread_rwlock_rdlock, (pthread_rwlock_t* l), (l))
OSTRAVEL_COUNTED_WAIT (int, pthread_rwlock_wrlock, (pthread_rwlock_t* l), (l))
OSTRAVEL_COUNTED_WAIT (int, pthread_cond_wait, (pthread_cond_t* c, pthread_mutex_t* m), (c, m))
OSTRAVEL_COUNTED_WAIT (int, pthread_cond_timedwait, (pthread_cond_t* c, pthread_mutex_t* m, const struct timespec* t), (c, m, t))
OSTRAVEL_COUNTED_WAIT (int, pthread_cond_clockwait, (pthread_cond_t* c, pthread_mutex_t* m, clockid_t k, const struct timespec* t), (c, m, k, t))
OSTRAVEL_COUNTED_WAIT (int, pthread_join, (pthread_t t, void** r), (t, r))
OSTRAVEL_COUNTED_WAIT (int, sem_wait, (sem_t* s), (s))
OSTRAVEL_COUNTED_WAIT (int, sem_timedwait, (sem_t* s, const struct timespec* t), (s, t))
OSTRAVEL_COUNTED_WAIT (int, nanosleep, (const struct timespec* t, struct timespec* r), (t, r))
OSTRAVEL_COUNTED_WAIT (int, clock_nanosleep, (clockid_t k, int f, const struct timespec* t, struct timespec* r), (k, f, t, r))
OSTRAVEL_COUNTED_WAIT (int, usleep, (useconds_t u), (u))
OSTRAVEL_COUNTED_WAIT (unsigned int, sleep, (unsigned int s), (s))

namespace test_support
{

// The earlier flag is kept so counters can nest. If an outer one starts at tally 3, an inner one
// at 5, and 2 waits follow, the inner reports 2 and the outer 4.
WaitCounter::WaitCounter()
    : startCount (waitsOnThisThread), wasCounting (countingOnThisThread)
{
    countingOnThisThread = true;
}

WaitCounter::~WaitCounter()
{
    countingOnThisThread = wasCounting;
}

// Call it on the thread that built the counter, because it reads the calling thread's tally.
std::size_t WaitCounter::count() const
{
    return waitsOnThisThread - startCount;
}

} // namespace test_support
