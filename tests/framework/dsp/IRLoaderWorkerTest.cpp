/*
 * Checks the one background worker that live loaders share: how long it lives, when it serves a
 * client, and that dropping a busy loader is quick and leaves the others working. Two tests reach
 * the worker through DualIRLoader; the other adds its own clients, wakes them and removes them
 * again. Clients count their calls in atomics, because the test polls a count that the worker may
 * be raising.
 */
#include "framework/dsp/DualIRLoader.h"
#include "framework/dsp/IRLoaderWorker.h"

#include "tests/support/TestWavFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace
{
using amp_dsp::DualIRLoader;
using amp_dsp::IRLoaderWorker;

constexpr int loadTimeoutMs = 60000;

/** A client that counts how often it is served and asks for nothing more. */
struct CountingClient : IRLoaderWorker::Client
{
    std::atomic<int> served { 0 };
    int serve() override { ++served; return -1; }
};

// Polls up to 2000 times, 5 ms apart, so it gives up after about ten seconds. The last call
// catches a condition that came true during the final sleep.
bool eventually (const std::function<bool()>& condition)
{
    for (int i = 0; i < 2000 && ! condition(); ++i)
        juce::Thread::sleep (5);
    return condition();
}

TEST (IRLoaderWorker, IsOneForEveryLoaderAliveAndANewOneAfterTheLastHasGone)
{
    // A weak pointer watches the worker without keeping it alive, so it expires only once both
    // loaders and the local shared pointer are gone.
    std::weak_ptr<IRLoaderWorker> whileAlive;
    {
        DualIRLoader a, b;
        const auto shared = IRLoaderWorker::shared();
        EXPECT_EQ (shared, IRLoaderWorker::shared());
        whileAlive = shared;
    }
    EXPECT_TRUE (whileAlive.expired()) << "the worker stops with the last loader";
}

TEST (IRLoaderWorker, ServesAClientOnlyWhenWokenOrWhenItsRetryFallsDue)
{
    const auto worker = IRLoaderWorker::shared();
    CountingClient client;
    worker->add (client);

    juce::Thread::sleep (50);
    EXPECT_EQ (client.served.load(), 0) << "nothing to do: the worker sleeps";

    worker->wake (client);
    ASSERT_TRUE (eventually ([&] { return client.served.load() == 1; }));
    juce::Thread::sleep (50);
    EXPECT_EQ (client.served.load(), 1);

    struct RetryingClient : IRLoaderWorker::Client
    {
        std::atomic<int> served { 0 };
        // Calls one and two return 10 and so ask for a retry, call three returns -1: a single wake
        // leads to three calls.
        int serve() override { return ++served < 3 ? 10 : -1; }
    } retrying;
    worker->add (retrying);
    worker->wake (retrying);
    ASSERT_TRUE (eventually ([&] { return retrying.served.load() == 3; }));
    juce::Thread::sleep (50);
    EXPECT_EQ (retrying.served.load(), 3) << "no retry asked for after the third";

    // Both clients are locals declared after the worker pointer and are destroyed before it, so
    // they must leave the worker first.
    worker->remove (retrying);
    worker->remove (client);
}

TEST (IRLoaderWorker, ALoaderDestroyedWhileItsLoadConvertsLeavesPromptlyAndTheOthersAreServed)
{
    juce::TemporaryFile temp (".wav");
    juce::AudioBuffer<float> longFile (2, 2 * 8000);
    juce::Random random (3);
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < longFile.getNumSamples(); ++n)
            longFile.setSample (c, n, random.nextFloat() - 0.5f);
    ASSERT_TRUE (test_support::TestWavFiles::write (temp.getFile(), longFile, 8000.0, 32));

    DualIRLoader other;
    other.prepare ({ 48000.0, 256, 2 });
    ASSERT_TRUE (other.waitUntilLoaded (loadTimeoutMs));

    // Two seconds at 8 kHz become 384000 samples at 192 kHz: seconds of work.
    auto busy = std::make_unique<DualIRLoader>();
    busy->prepare ({ 192000.0, 256, 2 });
    busy->loadFile (DualIRLoader::A, temp.getFile());
    // Shows that the load is still running, without which the timing of the destruction below
    // would prove nothing.
    EXPECT_FALSE (busy->waitUntilLoaded (200));

    const auto start = juce::Time::getMillisecondCounterHiRes();
    busy.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 1000.0);

    other.loadFile (DualIRLoader::B, temp.getFile());
    EXPECT_TRUE (other.waitUntilLoaded (loadTimeoutMs)) << "the shared worker goes on for the others";
}
} // namespace
