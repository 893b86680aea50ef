#pragma once

#include "framework/processor/AmpPluginProcessorBase.h"

namespace amp_ui
{

/** What one cabinet slot plays, as a user would name it: its stock cabinet, or a user file
    with the audio read from it, so that it can be brought back later as it was. */
struct CabinetSource
{
    juce::String filePath;               // empty for the slot's stock cabinet
    amp_dsp::SharedImpulseAudio audio;   // a user file's audio, once read

    static CabinetSource of (AmpPluginProcessorBase& processor, amp_dsp::DualIRLoader::Slot slot);

    /** Makes the slot play this again; a file plays from the audio kept when it is gone. */
    void restoreTo (AmpPluginProcessorBase& processor, amp_dsp::DualIRLoader::Slot slot) const;
};

} // namespace amp_ui
