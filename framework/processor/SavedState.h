#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace amp_ui
{

/** The processor's saved state block: the parameter tree with the two user impulse-response paths.

    A block comes from outside (a host, a file a user picked), so reading it keeps only what can be
    trusted: the right root, parameter values that are finite numbers (clamped to their ranges),
    and paths that name an existing file.
*/
struct SavedState
{
    static constexpr const char* irAPathProperty = "irAPath";
    static constexpr const char* irBPathProperty = "irBPath";

    juce::ValueTree tree;  // invalid when the block is not a state of the expected type
    juce::String irAPath, irBPath;

    /** Parses a block; each parameter's value is the block's finite number clamped to its range,
        or, where the block has none, the parameter's present value. */
    static SavedState read (const void* data, int sizeInBytes, const juce::AudioProcessorValueTreeState& parameters);

    /** The file a stored path names, if it is an absolute path to an existing file (not a folder),
        else an empty File. */
    static juce::File usableImpulseFile (const juce::String& path);
};

} // namespace amp_ui
