#pragma once

#include "framework/dsp/AmpEngine.h"
#include "framework/dsp/DualIRLoader.h"
#include "framework/processor/InputStage.h"
#include "framework/processor/OversampledSection.h"
#include "framework/processor/PostStage.h"

#include <memory>

namespace amp_ui
{

/** The chain around the amplifier engine, in signal order; it owns the engine for the processor's life.

    Members are declared so that destruction runs post filters, loader (which stops its worker),
    oversamplers and finally the engine.
*/
struct SignalChainState
{
    SignalChainState (std::unique_ptr<amp_dsp::AmpEngine> engineToOwn, amp_dsp::StockImpulseLookup stockImpulses);

    std::unique_ptr<amp_dsp::AmpEngine> engine;
    int stockDefaultA = 1;
    int stockDefaultB = 0;
    /** How many channels the stages were last prepared for: 1 for a mono input on a stereo
        output, which the chain carries as one channel and copies out at the end. */
    juce::uint32 preparedChannels = 2;
    InputStage inputStage;
    OversampledSection oversampledSection;
    amp_dsp::DualIRLoader irLoader;
    PostStage postStage;
};

} // namespace amp_ui
