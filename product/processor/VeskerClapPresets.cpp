// The factories the CLAP plug-in offers beside its plug-in factory: the preset discovery of the
// built-in presets.
#include "framework/clap/ClapPresetDiscovery.h"
#include "framework/processor/AmpPluginProcessorBase.h"
#include "product/presets/VeskerFactoryPresets.h"

const void* JUCE_CALLTYPE clapJuceExtensionCustomFactory (const char* factoryId)
{
    static const amp_clap::ClapPresetDiscovery discovery ({ "audio.ostravel.ostravel", "Ostravel",
                                                            VeskerFactoryPresets::images(),
                                                            amp_ui::AmpPluginProcessorBase::getStateType() });
    return discovery.factoryFor (factoryId);
}
