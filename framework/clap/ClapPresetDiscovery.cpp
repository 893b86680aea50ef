/*
 * Offers a plug-in's built-in presets to CLAP hosts through tables of C callbacks. The constructor
 * gathers the names of the readable factory presets and fills in the factory; from there a host
 * creates a provider, has its init declare the one location inside the plug-in, and asks
 * get_metadata for what that location holds. The callbacks receive just a C struct, so the two
 * overloads of `of` lead back to the C++ object behind it. Factory and providers point into this
 * object, which therefore has to outlive them.
 */
#include "framework/clap/ClapPresetDiscovery.h"

#include "framework/presets/PresetLibrary.h"

#include <cstring>

namespace amp_clap
{

ClapPresetDiscovery::ClapPresetDiscovery (const Product& product)
    : providerId ((product.pluginId + ".factory-presets").toStdString()),
      providerName ("Built-in presets"),
      vendor (product.vendor.toStdString()),
      pluginId (product.pluginId.toStdString())
{
    const amp_ui::PresetLibrary library (product.factoryPresets, {}, product.stateType);
    for (const auto& preset : library.getPresets())
        if (preset.isFactory() && preset.isReadable())
            presetNames.add (preset.name);

    // The descriptor holds bare pointers into the member strings, so those strings must not change
    // once this line has run.
    descriptor = { CLAP_VERSION, providerId.c_str(), providerName.c_str(), vendor.c_str() };

    factory.owner = this;
    factory.api.count = [] (const clap_preset_discovery_factory*) { return 1u; };
    factory.api.get_descriptor = [] (const clap_preset_discovery_factory* f, juce::uint32 index)
    {
        return index == 0 ? &of (f).descriptor : nullptr;
    };
    factory.api.create = [] (const clap_preset_discovery_factory* f, const clap_preset_discovery_indexer* indexer,
                             const char* id) -> const clap_preset_discovery_provider*
    {
        const auto& self = of (f);
        if (indexer == nullptr || id == nullptr || self.providerId != id)
            return nullptr;

        // The host owns the provider from here on and frees it through destroy, which deletes this
        // same object.
        auto* provider = new Provider { {}, &self, indexer };
        provider->api.desc = &self.descriptor;
        provider->api.provider_data = provider;
        provider->api.init = [] (const clap_preset_discovery_provider* p)
        {
            const auto& created = of (p);
            const clap_preset_discovery_location location { CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT,
                                                            created.owner->providerName.c_str(),
                                                            CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr };
            return created.indexer->declare_location (created.indexer, &location);
        };
        provider->api.destroy = [] (const clap_preset_discovery_provider* p) { delete &of (p); };
        provider->api.get_metadata = [] (const clap_preset_discovery_provider* p, juce::uint32 kind, const char*,
                                         const clap_preset_discovery_metadata_receiver* receiver)
        {
            return kind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN && receiver != nullptr
                   && of (p).owner->describePresets (*receiver);
        };
        provider->api.get_extension = [] (const clap_preset_discovery_provider*, const char*) -> const void* { return nullptr; };
        return &provider->api;
    };
}

const void* ClapPresetDiscovery::factoryFor (const char* factoryId) const
{
    const auto matches = [factoryId] (const char* id) { return factoryId != nullptr && std::strcmp (factoryId, id) == 0; };
    return matches (CLAP_PRESET_DISCOVERY_FACTORY_ID) || matches (CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT) ? &factory.api : nullptr;
}

const ClapPresetDiscovery& ClapPresetDiscovery::of (const clap_preset_discovery_factory* f)
{
    // The cast holds because api is the first member of Factory, so both share one address;
    // another member placed before it would break this. Providers go through provider_data instead
    // and do not depend on the order.
    return *reinterpret_cast<const Factory*> (f)->owner;
}

const ClapPresetDiscovery::Provider& ClapPresetDiscovery::of (const clap_preset_discovery_provider* p)
{
    return *static_cast<const Provider*> (p->provider_data);
}

bool ClapPresetDiscovery::describePresets (const clap_preset_discovery_metadata_receiver& receiver) const
{
    const clap_universal_plugin_id plugin { "clap", pluginId.c_str() };

    for (const auto& name : presetNames)
    {
        // One string serves as both the display name and the load key, and it has to stay alive
        // for the whole begin_preset call.
        const auto text = name.toStdString();
        if (! receiver.begin_preset (&receiver, text.c_str(), text.c_str()))
            break;

        receiver.add_plugin_id (&receiver, &plugin);
        receiver.set_flags (&receiver, CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);
        receiver.add_creator (&receiver, vendor.c_str());
    }

    // A receiver that declines a preset ends the list early, which does not count as a failure.
    return true;
}

} // namespace amp_clap
