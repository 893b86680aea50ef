#pragma once

#include <functional>

namespace amp_ui
{

/** Hands the system's request to end the process (SIGTERM, sent at logout and by service
    managers) to the message thread as a call of the given function.

    Windows asks a desktop application to quit through its message loop, which JUCE turns into
    a quit request; Linux sends SIGTERM, which JUCE leaves to the default action (immediate death,
    without saving). Only one forwarder may exist at a time. On other platforms it does nothing.
*/
class TerminationSignalForwarder
{
public:
    explicit TerminationSignalForwarder (std::function<void()> onTerminationRequest);
    ~TerminationSignalForwarder();

    TerminationSignalForwarder (const TerminationSignalForwarder&) = delete;
    TerminationSignalForwarder& operator= (const TerminationSignalForwarder&) = delete;

private:
    std::function<void()> onRequest;
    int readEnd = -1;
    int writeEnd = -1;
};

} // namespace amp_ui
