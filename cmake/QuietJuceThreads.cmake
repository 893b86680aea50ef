# Two of JUCE's own threads wake without work, which an idle plug-in must not do:
# - the plug-in message thread on Linux (LV2, and VST3 in hosts without a run loop) asks for a
#   message and sleeps 1 ms when there is none, about a thousand times a second;
# - the timer thread waits at most 100 ms between looks at its timers, even when the next one is
#   due much later.
# Both are mended in the fetched JUCE tree: the message thread sleeps in the run loop's poll until
# a message or an event arrives, and its stop wakes it through a pipe of its own (messages posted
# after the quit message are dropped, so a message cannot wake it then); the timer thread sleeps
# until its first timer is due (starting or resetting a timer wakes it), at most a second.

set(ostravel_message_thread_upstream [==[
    MessageThread() : Thread ("JUCE Plugin Message Thread")
    {
        start();
    }

    ~MessageThread() override
    {
        MessageManager::getInstance()->stopDispatchLoop();
        stop();
    }

    void start()
    {
        startThread (Priority::high);

        // Wait for setCurrentThreadAsMessageThread() and getInstance to be executed
        // before leaving this method
        threadInitialised.wait (10000);
    }

    void stop()
    {
        signalThreadShouldExit();
        stopThread (-1);
    }

    bool isRunning() const noexcept  { return isThreadRunning(); }

    void run() override
    {
        MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        XWindowSystem::getInstance();

        threadInitialised.signal();

        while (! threadShouldExit())
        {
            if (! dispatchNextMessageOnSystemQueue (true))
                Thread::sleep (1);
        }
    }

private:
    WaitableEvent threadInitialised;]==])

# What an earlier mend made of it.
string(REPLACE [==[
    void stop()
    {
        signalThreadShouldExit();
        stopThread (-1);
    }]==] [==[
    void stop()
    {
        signalThreadShouldExit();
        MessageManager::callAsync ([] {}); // wakes the dispatch loop to see the exit request
        stopThread (-1);
    }]==] ostravel_message_thread_first_mend "${ostravel_message_thread_upstream}")
string(REPLACE [==[
        while (! threadShouldExit())
        {
            if (! dispatchNextMessageOnSystemQueue (true))
                Thread::sleep (1);
        }]==] [==[
        while (! threadShouldExit())
            dispatchNextMessageOnSystemQueue (false);]==]
       ostravel_message_thread_first_mend "${ostravel_message_thread_first_mend}")

ostravel_mend_pinned(juce "modules/juce_audio_plugin_client/detail/juce_LinuxMessageThread.h" [==[
    MessageThread() : Thread ("JUCE Plugin Message Thread")
    {
        if (::pipe2 (wakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
            wakePipe[0] = wakePipe[1] = -1;

        start();
    }

    ~MessageThread() override
    {
        MessageManager::getInstance()->stopDispatchLoop();
        stop();

        for (auto fd : wakePipe)
            if (fd >= 0)
                ::close (fd);
    }

    void start()
    {
        startThread (Priority::high);

        // Wait for setCurrentThreadAsMessageThread() and getInstance to be executed
        // before leaving this method
        threadInitialised.wait (10000);
    }

    void stop()
    {
        signalThreadShouldExit();

        // Wakes the run loop's poll, whatever became of the message queue.
        if (wakePipe[1] >= 0)
            [[maybe_unused]] const auto written = ::write (wakePipe[1], "x", 1);

        stopThread (-1);
    }

    bool isRunning() const noexcept  { return isThreadRunning(); }

    void run() override
    {
        MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        XWindowSystem::getInstance();

        const auto wakeFd = wakePipe[0];
        if (wakeFd >= 0)
            LinuxEventLoop::registerFdCallback (wakeFd, [wakeFd] (int)
            {
                char bytes[16];
                while (::read (wakeFd, bytes, sizeof (bytes)) > 0) {}
            });

        threadInitialised.signal();

        // Sleeps in the run loop's poll until a message, an event or stop's wake-up arrives.
        while (! threadShouldExit())
            dispatchNextMessageOnSystemQueue (false);

        if (wakeFd >= 0)
            LinuxEventLoop::unregisterFdCallback (wakeFd);
    }

private:
    int wakePipe[2] { -1, -1 };
    WaitableEvent threadInitialised;]==]
    "${ostravel_message_thread_upstream}" "${ostravel_message_thread_first_mend}")

ostravel_mend_pinned(juce "modules/juce_audio_plugin_client/detail/juce_LinuxMessageThread.h" [==[
#if JUCE_LINUX || JUCE_BSD

#include <fcntl.h>
#include <unistd.h>

namespace juce::detail]==] [==[
#if JUCE_LINUX || JUCE_BSD

namespace juce::detail]==])

ostravel_mend_pinned(juce "modules/juce_events/timers/juce_Timer.cpp"
    "            wait (jlimit (1, 1000, timeUntilFirstTimer));"
    "            wait (jlimit (1, 100, timeUntilFirstTimer));")
