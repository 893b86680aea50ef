/*
 * Pins down the text and bytes that the preset exporters produce for LV2 and VST3 hosts, without
 * loading a plug-in. The LV2 tests compare preset URIs, string escaping and a whole manifest
 * entry. The VST3 tests compare the class id and then walk a small preset file field by field at
 * fixed offsets.
 */
#include "tools/presetexport/Lv2Presets.h"
#include "tools/presetexport/Vst3PresetFile.h"
#include "tests/support/LabelledCases.h"

#include <gtest/gtest.h>

namespace
{
using preset_export::Lv2Presets;
using preset_export::Vst3PresetFile;

struct UriCase
{
    const char* label;
    juce::String name;
    const char* uri;
};

// GoogleTest finds this by the argument's type and prints the label in place of the struct's raw
// bytes.
void PrintTo (const UriCase& c, std::ostream* os) { *os << c.label; }

class Lv2PresetUri : public ::testing::TestWithParam<UriCase> {};

TEST_P (Lv2PresetUri, IsThePluginUriWithTheNameInLowerCaseWordsJoinedByDashes)
{
    EXPECT_EQ (Lv2Presets::presetUri ("https://x.org/amp", GetParam().name), GetParam().uri);
}

// In "AC/DC: Back!" the slash gives one dash, the colon and space together give one, and the final
// mark gives none: ac-dc-back.
INSTANTIATE_TEST_SUITE_P (Names, Lv2PresetUri, ::testing::Values (
    UriCase { "Words", "Glass Clean", "https://x.org/amp/presets/glass-clean" },
    UriCase { "HyphenKept", "Low-Gain Blues", "https://x.org/amp/presets/low-gain-blues" },
    UriCase { "PunctuationRunsBecomeOneDash", "AC/DC: Back!", "https://x.org/amp/presets/ac-dc-back" },
    UriCase { "Digits", "Lead 2", "https://x.org/amp/presets/lead-2" }),
    test_support::ByLabel {});

TEST (Lv2Presets, LabelsAreTurtleStringsWithQuotesAndBackslashesEscaped)
{
    EXPECT_EQ (Lv2Presets::quoted ("Say \"Hi\" \\ bye"), "\"Say \\\"Hi\\\" \\\\ bye\"");
}

TEST (Lv2Presets, EachPresetCarriesItsLabelAndItsStateUnderTheWrappersKeyInJucesTextEncoding)
{
    const preset_export::FactoryPresetState preset { "Glass Clean", juce::MemoryBlock ("state", 5) };
    const auto manifest = Lv2Presets::manifestEntries ("https://x.org/amp", { preset });

    EXPECT_TRUE (manifest.contains ("<https://x.org/amp/presets/glass-clean>\n\ta pset:Preset ;\n\tlv2:appliesTo <https://x.org/amp> ;\n"
                                    "\trdfs:label \"Glass Clean\" ;\n\tstate:state [\n\t\t<https://x.org/amp:StateString> \""
                                    + preset.state.toBase64Encoding() + "\"\n\t] .")) << manifest;
}

TEST (Vst3PresetFile, ComponentClassIdIsJucesForTheManufacturerAndPluginCodes)
{
    // The last 16 digits are the two codes in hex, manufacturer first; the first 16 are the same
    // for any codes.
    EXPECT_EQ (Vst3PresetFile::componentClassId (0x4f737472, 0x4f737476), "ABCDEF019182FAEB4F7374724F737476");
}

TEST (Vst3PresetFile, HoldsTheHeaderTheComponentStateAndAChunkListPointingAtIt)
{
    const juce::MemoryBlock state ("component", 9);
    const auto file = Vst3PresetFile::create ("ABCDEF019182FAEB4F7374724F737476", state);
    const auto* bytes = static_cast<const char*> (file.getData());

    // 48 bytes of header, 9 of state, 8 for the list's name and count, 20 for its one entry: 85.
    // Asserted first because the reads below use fixed offsets up to that end.
    ASSERT_EQ (file.getSize(), 48u + 9u + 8u + 20u);
    EXPECT_EQ (juce::String (bytes, 4), "VST3");
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), 1u);
    EXPECT_EQ (juce::String (bytes + 8, 32), "ABCDEF019182FAEB4F7374724F737476");
    // The header points at the chunk list, which follows the state: 48 + 9 = 57.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt64 (bytes + 40), 57u);
    EXPECT_EQ (juce::String (bytes + 48, 9), "component");
    EXPECT_EQ (juce::String (bytes + 57, 4), "List");
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 61), 1u);
    EXPECT_EQ (juce::String (bytes + 65, 4), "Comp");
    // The entry gives the state's offset, right after the header, and then its size.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt64 (bytes + 69), 48u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt64 (bytes + 77), 9u);
}

} // namespace
