#pragma once

#include "framework/presets/PresetImage.h"

#include <clap/clap.h>
#include <juce_core/juce_core.h>

#include <vector>

namespace amp_clap
{

/** A product's CLAP preset-discovery factory: one provider, whose one location is inside the
    plug-in and holds the built-in presets, each loaded by its name (the preset-load extension
    of the processor takes that name back). Hosts' preset browsers list them from this. */
class ClapPresetDiscovery
{
public:
    struct Product
    {
        juce::String pluginId;
        juce::String vendor;
        std::vector<amp_ui::PresetImage> factoryPresets;
        juce::Identifier stateType;
    };

    explicit ClapPresetDiscovery (const Product& product);

    /** The factory for this id, or nullptr for any other factory. */
    const void* factoryFor (const char* factoryId) const;

private:
    struct Factory
    {
        clap_preset_discovery_factory api;
        const ClapPresetDiscovery* owner;
    };

    struct Provider
    {
        clap_preset_discovery_provider api;
        const ClapPresetDiscovery* owner;
        const clap_preset_discovery_indexer* indexer;
    };

    static const ClapPresetDiscovery& of (const clap_preset_discovery_factory* factory);
    static const Provider& of (const clap_preset_discovery_provider* provider);
    bool describePresets (const clap_preset_discovery_metadata_receiver& receiver) const;

    juce::StringArray presetNames;
    std::string providerId, providerName, vendor, pluginId;
    clap_preset_discovery_provider_descriptor descriptor {};
    Factory factory {};

    JUCE_DECLARE_NON_COPYABLE (ClapPresetDiscovery)
};

} // namespace amp_clap
