#include "framework/processor/SignalChainState.h"

namespace amp_ui
{

SignalChainState::SignalChainState (std::unique_ptr<amp_dsp::AmpEngine> engineToOwn)
    : engine (std::move (engineToOwn))
{
}

} // namespace amp_ui
