/*
 * Runs one background loop that picks a registered client with work under entriesMutex, records it
 * in serving, and calls serve with the lock released, so wake never waits for a load to finish.
 * The serving pointer ties the loop to remove, which sleeps on servingDone until its client is let
 * go.
 */
#include "framework/dsp/IRLoaderWorker.h"

#include <algorithm>

namespace amp_dsp
{

std::shared_ptr<IRLoaderWorker> IRLoaderWorker::shared()
{
    static std::mutex creation;
    // Weak, so it does not keep the thread alive: after the last holder lets go, the next call
    // starts a new worker.
    static std::weak_ptr<IRLoaderWorker> current;

    const std::lock_guard<std::mutex> lock (creation);
    auto worker = current.lock();

    if (worker == nullptr)
    {
        worker = std::shared_ptr<IRLoaderWorker> (new IRLoaderWorker());
        current = worker;
    }

    return worker;
}

IRLoaderWorker::IRLoaderWorker()
    : juce::Thread ("Quellorn_IRLoaderWorker")
{
    startThread (juce::Thread::Priority::background);
}

IRLoaderWorker::~IRLoaderWorker()
{
    signalThreadShouldExit();
    notify();
    stopThread (3000);
}

void IRLoaderWorker::add (Client& client)
{
    const std::lock_guard<std::mutex> lock (entriesMutex);
    entries.push_back ({ &client, false, 0 });
}

void IRLoaderWorker::remove (Client& client)
{
    std::unique_lock<std::mutex> lock (entriesMutex);
    // Erased before the wait, so takeNext cannot pick the client again. Called from the client's
    // own serve, the wait would never end.
    entries.erase (std::remove_if (entries.begin(), entries.end(), [&client] (const Entry& e) { return e.client == &client; }),
                   entries.end());
    servingDone.wait (lock, [this, &client] { return serving != &client; });
}

void IRLoaderWorker::wake (Client& client)
{
    {
        const std::lock_guard<std::mutex> lock (entriesMutex);
        for (auto& entry : entries)
            if (entry.client == &client)
                entry.woken = true;
    }

    notify();
}

IRLoaderWorker::Client* IRLoaderWorker::takeNext (int& waitMs)
{
    const auto now = juce::Time::getMillisecondCounter();
    waitMs = -1;

    for (size_t i = 0; i < entries.size(); ++i)
    {
        auto& entry = entries[(nextIndex + i) % entries.size()];
        // The signed difference survives the counter's 32-bit wrap: now 0xFFFFFFF0 and retryAt
        // 0x10 leave 32 ms.
        const auto retryDue = entry.retryAt != 0 && (int) (entry.retryAt - now) <= 0;

        if (entry.woken || retryDue)
        {
            // Cleared before serve runs, so a wake arriving meanwhile earns another turn.
            entry.woken = false;
            entry.retryAt = 0;
            nextIndex = (nextIndex + i + 1) % entries.size();
            return entry.client;
        }

        if (entry.retryAt != 0)
        {
            const auto untilRetry = (int) (entry.retryAt - now);
            waitMs = waitMs < 0 ? untilRetry : std::min (waitMs, untilRetry);
        }
    }

    return nullptr;
}

void IRLoaderWorker::run()
{
    while (! threadShouldExit())
    {
        Client* client = nullptr;
        auto waitMs = -1;

        {
            const std::lock_guard<std::mutex> lock (entriesMutex);
            client = takeNext (waitMs);
            serving = client;
        }

        if (client == nullptr)
        {
            // A notify sent since takeNext is remembered and ends this wait at once.
            wait (waitMs);
            continue;
        }

        const auto retryMs = client->serve();

        {
            const std::lock_guard<std::mutex> lock (entriesMutex);
            serving = nullptr;

            // A client removed during serve has no entry left, so its retry is dropped. The time
            // is at least 1 because 0 means none.
            if (retryMs >= 0)
                for (auto& entry : entries)
                    if (entry.client == client)
                        entry.retryAt = juce::jmax (1u, juce::Time::getMillisecondCounter() + (juce::uint32) retryMs);
        }

        servingDone.notify_all();
    }
}

} // namespace amp_dsp
