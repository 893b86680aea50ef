#include "tools/presetexport/FactoryPresetStates.h"

#include "framework/presets/PresetLibrary.h"
#include "product/processor/VeskerAmpProcessor.h"

namespace preset_export
{

juce::Result collectFactoryPresetStates (std::vector<FactoryPresetState>& states)
{
    const VeskerAmpProcessor reference;
    const amp_ui::PresetLibrary library (reference.getFactoryPresets(), {}, reference.apvts.state.getType());

    for (const auto& preset : library.getPresets())
    {
        // A fresh processor each time, so that nothing of one preset can leak into the next.
        VeskerAmpProcessor processor;
        if (const auto applied = library.apply (preset, processor); applied.failed())
            return applied;

        FactoryPresetState state { preset.name, {} };
        processor.getStateInformation (state.state);
        states.push_back (std::move (state));
    }

    return juce::Result::ok();
}

} // namespace preset_export
