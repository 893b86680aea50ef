#pragma once

#include <juce_core/juce_core.h>

namespace ostravel_cli
{

/** The WAV files that command-line inputs name: a file as it is (a missing one fails as its
    render would), a folder's WAV files, a pattern with * or ? in its last part; each in name order. */
struct BatchInputs
{
    static juce::Result expand (const juce::StringArray& arguments, const juce::File& folder, juce::Array<juce::File>& files);
};

} // namespace ostravel_cli
