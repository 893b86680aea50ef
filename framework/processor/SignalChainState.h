#pragma once

#include "framework/dsp/AmpEngine.h"

#include <memory>

namespace amp_ui
{

/** The chain around the amplifier engine; it owns the engine for the processor's life. */
struct SignalChainState
{
    explicit SignalChainState (std::unique_ptr<amp_dsp::AmpEngine> engineToOwn);

    std::unique_ptr<amp_dsp::AmpEngine> engine;
    int stockDefaultA = 1;
    int stockDefaultB = 0;
};

} // namespace amp_ui
