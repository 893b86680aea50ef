#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace preset_export
{

/** A built-in preset as hosts get it: its name and the state block the plug-in itself saves
    once the preset is applied. */
struct FactoryPresetState
{
    juce::String name;
    juce::MemoryBlock state;
};

/** Every built-in preset of the product, in list order; fails naming a preset that cannot be
    applied. */
juce::Result collectFactoryPresetStates (std::vector<FactoryPresetState>& states);

} // namespace preset_export
