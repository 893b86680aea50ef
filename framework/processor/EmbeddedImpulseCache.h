#pragma once

#include "framework/dsp/DualIRLoader.h"

#include <juce_data_structures/juce_data_structures.h>

#include <mutex>

namespace amp_ui
{

/** The saved-state element of each slot's user-file audio, made once per audio: hosts ask for the
    state often, and the audio changes only with a load. Any thread but the audio thread. */
class EmbeddedImpulseCache
{
public:
    /** A copy of the element for the slot's audio; an invalid tree for no audio, or for audio too
        large to carry. */
    juce::ValueTree elementFor (amp_dsp::DualIRLoader::Slot slot, const amp_dsp::SharedImpulseAudio& audio);

private:
    struct Entry
    {
        amp_dsp::SharedImpulseAudio audio;
        juce::ValueTree element;
    };

    std::mutex mutex;
    Entry entries[2];
};

} // namespace amp_ui
