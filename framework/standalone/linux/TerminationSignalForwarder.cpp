/*
 * Turns SIGTERM into an ordinary callback on the JUCE event loop. The signal handler writes one
 * byte to a pipe; the loop sees the read end become readable, drains it and runs the request
 * there, where normal code may lock and allocate. The handler finds the pipe through one file-wide
 * atomic, which the constructor fills before it installs the handler.
 */
#include "framework/standalone/TerminationSignalForwarder.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace amp_ui
{

namespace
{
    // The handler may only do async-signal-safe work: it writes one byte into a pipe whose other
    // end the message loop watches.
    std::atomic<int> signalPipeWriteEnd { -1 };

    void terminationSignalHandler (int)
    {
        const auto fd = signalPipeWriteEnd.load();

        if (fd >= 0)
        {
            const char byte = 1;
            [[maybe_unused]] const auto written = ::write (fd, &byte, 1);
        }
    }
}

TerminationSignalForwarder::TerminationSignalForwarder (std::function<void()> onTerminationRequest)
    : onRequest (std::move (onTerminationRequest))
{
    int ends[2];

    // Non-blocking ends keep the handler from stalling on a full pipe and let the drain loop end
    // once the pipe is empty.
    if (::pipe2 (ends, O_NONBLOCK | O_CLOEXEC) != 0)
        return;

    readEnd = ends[0];
    writeEnd = ends[1];
    signalPipeWriteEnd.store (writeEnd);

    juce::LinuxEventLoop::registerFdCallback (readEnd, [this] (int fd)
    {
        char bytes[16];

        // Bytes from several signals are drained together, so they can lead to a single request.
        while (::read (fd, bytes, sizeof (bytes)) > 0) {}

        if (onRequest != nullptr)
            onRequest();
    });

    struct sigaction action {};
    action.sa_handler = terminationSignalHandler;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction (SIGTERM, &action, nullptr);
}

TerminationSignalForwarder::~TerminationSignalForwarder()
{
    if (readEnd < 0)
        return;

    ::signal (SIGTERM, SIG_DFL);
    signalPipeWriteEnd.store (-1);
    juce::LinuxEventLoop::unregisterFdCallback (readEnd);
    ::close (readEnd);
    ::close (writeEnd);
}

} // namespace amp_ui
