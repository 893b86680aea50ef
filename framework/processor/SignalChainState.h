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
    /** How many channels the stages up to the cabinets were last prepared for: 1 for a mono
        input on a stereo output, which the chain carries as one channel up to there. */
    juce::uint32 preparedChannels = 2;
    /** The last preparation was for a mono input on a stereo output: the cabinets take the one
        channel in and, with what follows, give two. */
    bool preparedMonoToStereo = false;
    /** With a mono input: samples for which both channels still run after the cabinets, counted
        down from stereoHoldSamples after the last block in which a stereo response played. */
    int stereoHoldSamples = 24000;
    int stereoHoldRemaining = 0;
    InputStage inputStage;
    OversampledSection oversampledSection;
    amp_dsp::DualIRLoader irLoader;
    PostStage postStage;
};

} // namespace amp_ui
