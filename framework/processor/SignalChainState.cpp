#include "framework/processor/SignalChainState.h"

namespace amp_ui
{

SignalChainState::SignalChainState (std::unique_ptr<amp_dsp::AmpEngine> engineToOwn, amp_dsp::StockImpulseLookup stockImpulses)
    : engine (std::move (engineToOwn)),
      oversampledSection (engine.get()),
      irLoader (stockImpulses)
{
    // The loader starts in agreement with the parameter defaults, before any state is restored.
    irLoader.setStock (amp_dsp::DualIRLoader::A, stockDefaultA);
    irLoader.setStock (amp_dsp::DualIRLoader::B, stockDefaultB);
}

} // namespace amp_ui
