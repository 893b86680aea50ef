#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace amp_dsp
{

/** The one background thread, "Quellorn_IRLoaderWorker", that reads and installs impulse
    responses for every loader in the process. It sleeps until a loader asks for it (or until a
    retry that a loader asked for falls due) and serves the loaders that have work in turn.

    The thread starts with the first loader that holds it (shared) and stops, within 3000 ms,
    when the last one lets go. remove waits until the worker is no longer inside that loader, so
    a loader can be destroyed while its request is being served.
*/
class IRLoaderWorker : private juce::Thread
{
public:
    class Client
    {
    public:
        virtual ~Client() = default;
        /** On the worker thread: does what there is to do and returns the milliseconds after which
            it wants to be served again without being woken, or -1. */
        virtual int serve() = 0;
    };

    static std::shared_ptr<IRLoaderWorker> shared();
    ~IRLoaderWorker() override;

    void add (Client& client);
    /** Forgets the client; waits while the worker is serving it. */
    void remove (Client& client);
    /** The client has work: the worker serves it soon. */
    void wake (Client& client);

private:
    IRLoaderWorker();
    void run() override;

    struct Entry
    {
        Client* client = nullptr;
        bool woken = false;
        juce::uint32 retryAt = 0; // 0: no retry due
    };

    /** The next client to serve, in turn after the last one served, or null and the milliseconds
        until the nearest retry (-1: none). */
    Client* takeNext (int& waitMs);

    std::mutex entriesMutex;
    std::condition_variable servingDone;
    std::vector<Entry> entries;
    Client* serving = nullptr;
    size_t nextIndex = 0;
};

} // namespace amp_dsp
