// Linux only: the built-in presets in the built LV2 bundle, read and applied through lilv the
// way LV2 hosts do it.
#include "tests/support/FactoryPresetFiles.h"

#include <gtest/gtest.h>

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/presets/presets.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
const std::string pluginUri = "https://ostravel.audio/plugins/ostravel";

/** What a host must offer for the plug-in to start: URIDs, a bounded block length and the
    options giving the largest block. */
class HostFeatures
{
public:
    // The members below are already initialised when this body runs, which map needs, since it
    // writes to ids. The option holds the address of maxBlockLength and not its value, and the
    // all-zero second entry ends the list.
    HostFeatures()
    {
        maxBlockLength = 512;
        options[0] = { LV2_OPTIONS_INSTANCE, 0, map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), map (LV2_ATOM__Int), &maxBlockLength };
        options[1] = { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr };
    }

    const LV2_Feature* const* get() const { return list; }
    LV2_URID_Map* urids() { return &mapFeatureData; }

    // Gives a URI the same number each time it is asked for. New numbers are the table's size
    // before the insertion plus one, so the first is 1 and 0, which LV2 reserves for no URID, is
    // never handed out.
    LV2_URID map (const char* uri)
    {
        const auto found = ids.find (uri);
        if (found != ids.end())
            return found->second;

        return ids[uri] = (LV2_URID) ids.size() + 1;
    }

private:
    // LV2 calls a plain C function, so the object travels in the handle set in mapFeatureData.
    static LV2_URID mapCallback (LV2_URID_Map_Handle handle, const char* uri)
    {
        return static_cast<HostFeatures*> (handle)->map (uri);
    }

    std::map<std::string, LV2_URID> ids;
    int32_t maxBlockLength = 0;
    LV2_Options_Option options[2] {};
    // This and the features below point into the object itself, so a HostFeatures must stay where
    // it is, uncopied, for as long as a plug-in uses it.
    LV2_URID_Map mapFeatureData { this, mapCallback };
    LV2_Feature mapFeature { LV2_URID__map, &mapFeatureData };
    LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    LV2_Feature optionsFeature { LV2_OPTIONS__options, options };
    const LV2_Feature* list[4] { &mapFeature, &boundedFeature, &optionsFeature, nullptr };
};

/** The built bundle, loaded into a lilv world of its own. */
class BundleWorld
{
public:
    BundleWorld()
    {
        // The slash at the end is needed: lilv takes a bundle's URI as a folder and resolves the
        // files in it against that.
        auto* bundle = lilv_new_file_uri (world.get(), nullptr, OSTRAVEL_LV2_BUNDLE_DIR "/");
        lilv_world_load_bundle (world.get(), bundle);
        lilv_node_free (bundle);

        auto* uri = lilv_new_uri (world.get(), pluginUri.c_str());
        // Null when the bundle did not load or holds no such plug-in. Otherwise it belongs to the
        // world and is not freed here.
        plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world.get()), uri);
        lilv_node_free (uri);
    }

    /** Our presets by label, as a host's preset menu finds them (JUCE's "Default" program left out). */
    std::map<std::string, std::string> presetUrisByLabel()
    {
        std::map<std::string, std::string> presets;
        if (plugin == nullptr)
            return presets;

        auto* presetClass = lilv_new_uri (world.get(), LV2_PRESETS__Preset);
        auto* label = lilv_new_uri (world.get(), LILV_NS_RDFS "label");
        // Finds the presets that name this plug-in in lv2:appliesTo. At this point only the
        // manifests have been read.
        auto* related = lilv_plugin_get_related (plugin, presetClass);

        LILV_FOREACH (nodes, i, related)
        {
            const auto* preset = lilv_nodes_get (related, i);
            const std::string uri = lilv_node_as_uri (preset);
            if (uri.rfind (pluginUri + "/presets/", 0) != 0)
                continue;

            // Reads the preset's own data into the world. The label lookup below depends on it,
            // and so does building a state from the preset later.
            lilv_world_load_resource (world.get(), preset);
            if (auto* labels = lilv_world_find_nodes (world.get(), preset, label, nullptr))
            {
                // The first label is used when there are several. Two presets with the same label
                // would leave one entry, the later one.
                if (lilv_nodes_size (labels) > 0)
                    presets[lilv_node_as_string (lilv_nodes_get_first (labels))] = uri;
                lilv_nodes_free (labels);
            }
        }

        lilv_nodes_free (related);
        lilv_node_free (label);
        lilv_node_free (presetClass);
        return presets;
    }

    LilvWorld* get() const { return world.get(); }

    const LilvPlugin* plugin = nullptr;

private:
    std::unique_ptr<LilvWorld, decltype (&lilv_world_free)> world { lilv_world_new(), lilv_world_free };
};

/** The plug-in's own state after a restore, taken through its state interface as a host saves it. */
struct SavedStateString
{
    // Called by the plug-in once for each property it saves. Other keys are accepted and ignored,
    // so extra properties do not fail the save. The value is copied because it need not outlive
    // the call, and the size counts the closing zero, which is left off.
    static LV2_State_Status store (LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t, uint32_t)
    {
        auto& self = *static_cast<SavedStateString*> (handle);
        if (key == self.stateKey)
            self.text = juce::String::fromUTF8 (static_cast<const char*> (value), (int) size - 1);
        return LV2_STATE_SUCCESS;
    }

    LV2_URID stateKey = 0;
    juce::String text;
};

class Lv2Preset : public ::testing::TestWithParam<std::string> {};

// Takes the preset the whole way round: found by label, turned into a lilv state, restored into a
// fresh instance, saved again through the plug-in's state interface and decoded. The values are
// compared with the preset's source file, so an error in exporting, bundling or restoring shows up
// here.
TEST_P (Lv2Preset, LoadedThroughLilvRestoresTheValuesOfItsPresetFile)
{
    const auto& name = GetParam();
    const auto expected = test_support::FactoryPresetFiles::parameterValues (name);
    ASSERT_FALSE (expected.empty()) << "no file in product/presets holds '" << name << "'";

    BundleWorld world;
    ASSERT_NE (world.plugin, nullptr);
    // Must come before lilv_state_new_from_world, since listing the presets is what loads their
    // data into the world.
    const auto presets = world.presetUrisByLabel();
    const auto found = presets.find (name);
    ASSERT_NE (found, presets.end()) << "the bundle lists no preset '" << name << "'";

    HostFeatures features;
    auto* instance = lilv_plugin_instantiate (world.plugin, 48000.0, features.get());
    ASSERT_NE (instance, nullptr);

    auto* presetNode = lilv_new_uri (world.get(), found->second.c_str());
    auto* state = lilv_state_new_from_world (world.get(), features.urids(), presetNode);
    lilv_node_free (presetNode);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (std::string (lilv_state_get_label (state)), name);
    // No callback for port values is given, so what the plug-in ends up with comes from the state
    // property alone. The instance is neither activated nor run.
    lilv_state_restore (state, instance, nullptr, nullptr, 0, features.get());
    lilv_state_free (state);

    const auto* stateInterface = static_cast<const LV2_State_Interface*> (lilv_instance_get_extension_data (instance, LV2_STATE__interface));
    ASSERT_NE (stateInterface, nullptr);
    SavedStateString saved;
    // Mapped through the same table the plug-in was given, so the number equals the key it passes
    // to store.
    saved.stateKey = features.map ((pluginUri + ":StateString").c_str());
    EXPECT_EQ (stateInterface->save (lilv_instance_get_handle (instance), SavedStateString::store, &saved, LV2_STATE_IS_POD, features.get()),
               LV2_STATE_SUCCESS);
    lilv_instance_free (instance);

    juce::MemoryBlock block;
    ASSERT_TRUE (block.fromBase64Encoding (saved.text));
    const auto restored = test_support::FactoryPresetFiles::parameterValues (block);

    // Goes by the preset file's ids: each must come back, while further ids in the saved state are
    // ignored.
    for (const auto& [id, value] : expected)
    {
        const auto stored = restored.find (id);
        ASSERT_NE (stored, restored.end()) << id;
        EXPECT_NEAR (stored->second, value, test_support::FactoryPresetFiles::valueTolerance) << id;
    }
}

INSTANTIATE_TEST_SUITE_P (FactoryPresets, Lv2Preset, ::testing::ValuesIn (test_support::FactoryPresetFiles::names()),
                          test_support::FactoryPresetFiles::testName);

// The map is sorted by label, so the expected names are sorted too. A missing or an extra preset
// fails, and two presets sharing one URI would be a single node in lilv, leaving one label short.
TEST (Lv2Presets, TheBundleListsEveryFactoryPresetUnderAUriOfItsOwn)
{
    BundleWorld world;
    const auto presets = world.presetUrisByLabel();

    std::vector<std::string> listed;
    for (const auto& [label, uri] : presets)
        listed.push_back (label);

    auto expected = test_support::FactoryPresetFiles::names();
    std::sort (expected.begin(), expected.end());
    EXPECT_EQ (listed, expected);
}

} // namespace
