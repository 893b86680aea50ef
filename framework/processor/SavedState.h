#pragma once

#include "framework/dsp/DualIRLoader.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace amp_ui
{

/** The processor's saved state block: the parameter tree with the two user impulse-response
    paths and, for each user file, its audio when small enough to carry (EmbeddedImpulse).

    A block comes from outside (a host, a file a user picked), so reading it keeps only what can be
    trusted: the right root, parameter values that are finite numbers (clamped to their ranges),
    and audio that decodes exactly as it was written.
*/
struct SavedState
{
    using Slot = amp_dsp::DualIRLoader::Slot;

    static constexpr const char* irAPathProperty = "irAPath";
    static constexpr const char* irBPathProperty = "irBPath";

    /** What the block carried for a slot's user file besides its path. */
    struct EmbeddedAudio
    {
        amp_dsp::SharedImpulseAudio audio;  // null when it carried none, or none that could be used
        juce::String refusal;               // why the audio it carried could not be used
    };

    juce::ValueTree tree;  // invalid when the block is not a state of the expected type; carries no audio
    juce::String irAPath, irBPath;
    EmbeddedAudio irAAudio, irBAudio;

    const juce::String& path (Slot slot) const noexcept { return slot == Slot::B ? irBPath : irAPath; }
    const EmbeddedAudio& embeddedAudio (Slot slot) const noexcept { return slot == Slot::B ? irBAudio : irAAudio; }

    static const char* pathProperty (Slot slot) noexcept { return slot == Slot::B ? irBPathProperty : irAPathProperty; }
    /** The slot's name in an embedded-audio element: "A" or "B". */
    static const char* slotName (Slot slot) noexcept { return slot == Slot::B ? "B" : "A"; }

    /** Parses a block; each parameter's value is the block's finite number clamped to its range,
        or, where the block has none, the parameter's present value. */
    static SavedState read (const void* data, int sizeInBytes, const juce::AudioProcessorValueTreeState& parameters);
};

} // namespace amp_ui
