#pragma once

#include "framework/processor/AmpPluginProcessorBase.h"

namespace ostravel_cli
{

/** Saved state files on disk: the same bytes a host stores and the standalone's state files
    hold, or a preset file (the same state as XML text, with a name). */
struct StateFile
{
    /** The state block a state or preset file holds; fails on a missing file or one that is not
        a state of this processor. */
    static juce::Result read (const juce::File& file, const amp_ui::AmpPluginProcessorBase& processor, juce::MemoryBlock& block);

    /** Restores a state or preset file into the processor, with the checks of read. */
    static juce::Result restore (amp_ui::AmpPluginProcessorBase& processor, const juce::File& file);

    /** Writes the processor's state beside the target and moves it over the target when complete. */
    static juce::Result save (juce::AudioProcessor& processor, const juce::File& file);
};

} // namespace ostravel_cli
