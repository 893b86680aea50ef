#include "framework/processor/EmbeddedImpulseCache.h"

#include "framework/processor/EmbeddedImpulse.h"
#include "framework/processor/SavedState.h"

namespace amp_ui
{

juce::ValueTree EmbeddedImpulseCache::elementFor (amp_dsp::DualIRLoader::Slot slot, const amp_dsp::SharedImpulseAudio& audio)
{
    const std::lock_guard<std::mutex> lock (mutex);
    auto& entry = entries[slot == amp_dsp::DualIRLoader::B ? 1 : 0];

    if (audio == nullptr)
    {
        entry = {};  // nothing held for audio the slot no longer plays
        return {};
    }

    if (entry.audio != audio)
        entry = { audio, EmbeddedImpulse::encode (SavedState::slotName (slot), *audio) };

    // A tree has one parent, and the state that takes this one is made anew each time.
    return entry.element.createCopy();
}

} // namespace amp_ui
