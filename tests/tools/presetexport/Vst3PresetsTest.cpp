// A program of its own: JUCE's VST3 hosting loads the built plug-in and applies the .vstpreset
// files made from the built-in presets, as a VST3 host does. The core does not host plug-ins.
#include "tests/support/FactoryPresetFiles.h"
#include "tests/support/HostedVst3.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
using test_support::FactoryPresetFiles;
using test_support::loadHostedVst3;

/** Hands the file to the plug-in the way a VST3 host applies a .vstpreset. */
bool applyPresetFile (juce::AudioPluginInstance& instance, const juce::MemoryBlock& presetFile)
{
    struct PresetSetter : juce::ExtensionsVisitor
    {
        explicit PresetSetter (const juce::MemoryBlock& fileToApply) : file (fileToApply) {}
        void visitVST3Client (const VST3Client& client) override { applied = client.setPreset (file); }

        const juce::MemoryBlock& file;
        bool applied = false;
    };

    PresetSetter setter (presetFile);
    instance.getExtensions (setter);
    return setter.applied;
}

/** The component state the hosted plug-in would save now, out of JUCE's host-side state. */
juce::MemoryBlock componentStateOf (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock hostState, component;
    instance.getStateInformation (hostState);

    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (const auto* child = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (child->getAllSubText());

    return component;
}

juce::File presetFileFor (const std::string& name)
{
    return juce::File (OSTRAVEL_VST3_PRESETS_DIR).getChildFile (juce::String (name) + ".vstpreset");
}

class Vst3Preset : public ::testing::TestWithParam<std::string> {};

TEST_P (Vst3Preset, LoadedThroughJucesVst3HostingRestoresTheValuesOfItsPresetFile)
{
    const auto& name = GetParam();
    const auto expected = FactoryPresetFiles::parameterValues (name);
    ASSERT_FALSE (expected.empty());

    juce::MemoryBlock presetFile;
    ASSERT_TRUE (presetFileFor (name).loadFileAsData (presetFile)) << presetFileFor (name).getFullPathName();

    const auto instance = loadHostedVst3();
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (applyPresetFile (*instance, presetFile));

    const auto restored = FactoryPresetFiles::parameterValues (componentStateOf (*instance));
    for (const auto& [id, value] : expected)
    {
        const auto stored = restored.find (id);
        ASSERT_NE (stored, restored.end()) << id;
        EXPECT_NEAR (stored->second, value, FactoryPresetFiles::valueTolerance) << id;
    }

    // What the host shows: the amplifier's knobs run 0 to 10 in equal steps.
    const std::pair<const char*, const char*> knobs[] { { "Gain / Volume", "vesker_gain" }, { "Bass", "vesker_bass" },
                                                        { "Treble", "vesker_treble" }, { "Top Cut", "vesker_top_cut" },
                                                        { "Master Volume", "vesker_master" } };
    for (const auto& [knobName, id] : knobs)
    {
        const auto& parameters = instance->getParameters();
        const auto* knob = *std::find_if (parameters.begin(), parameters.end(), [name = juce::String (knobName)] (auto* p) { return p->getName (64) == name; });
        EXPECT_NEAR (knob->getValue() * 10.0f, expected.at (id), 1.0e-3f) << knobName;
    }
}

INSTANTIATE_TEST_SUITE_P (FactoryPresets, Vst3Preset, ::testing::ValuesIn (FactoryPresetFiles::names()), FactoryPresetFiles::testName);

TEST (Vst3Presets, TheFolderHoldsOneFilePerFactoryPreset)
{
    juce::StringArray found;
    for (const auto& file : juce::File (OSTRAVEL_VST3_PRESETS_DIR).findChildFiles (juce::File::findFiles, false))
        found.add (file.getFileName());
    found.sort (false);

    juce::StringArray expected;
    for (const auto& name : FactoryPresetFiles::names())
        expected.add (presetFileFor (name).getFileName());
    expected.sort (false);

    EXPECT_EQ (found, expected);
}

} // namespace
