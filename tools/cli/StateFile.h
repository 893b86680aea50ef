#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace ostravel_cli
{

/** Saved state blocks on disk: the same bytes a host stores and the standalone's state files hold. */
struct StateFile
{
    /** Restores a state file into the processor; fails on a missing file or a block that is not a state. */
    static juce::Result restore (juce::AudioProcessor& processor, const juce::File& file);

    /** Writes the processor's state beside the target and moves it over the target when complete. */
    static juce::Result save (juce::AudioProcessor& processor, const juce::File& file);
};

} // namespace ostravel_cli
