#include "framework/standalone/TerminationSignalForwarder.h"

namespace amp_ui
{

// Windows asks a desktop application to end through its message loop, which JUCE already turns
// into a quit request: there is no signal to forward.
TerminationSignalForwarder::TerminationSignalForwarder (std::function<void()> onTerminationRequest)
    : onRequest (std::move (onTerminationRequest))
{
}

TerminationSignalForwarder::~TerminationSignalForwarder() = default;

} // namespace amp_ui
