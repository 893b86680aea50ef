/*
 * Checks how BatchManifest::parse turns manifest text into batch sources. One CSV and one JSON
 * Lines text describe the same two inputs and go through a single set of expectations, so the two
 * forms cannot drift apart unnoticed. A table of faulty texts then checks that the error names the
 * line and the problem. The text is passed in directly, so no manifest is read from disk.
 */
#include "tools/cli/batch/BatchManifest.h"

#include "tests/support/LabelledCases.h"

#include <gtest/gtest.h>

namespace
{
using namespace ostravel_cli;

// Base for the relative paths in the texts. Nothing here creates it, so parsing must succeed
// without the listed files being present.
const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile ("manifests");

RenderOptions sharedOptions()
{
    RenderOptions shared;
    shared.blockSize = 256;
    shared.assignments.add ("os_factor=2x");
    return shared;
}

void expectTheTwoExampleLines (const std::vector<BatchSource>& sources)
{
    ASSERT_EQ (sources.size(), 2u);
    const auto& first = sources[0].options;
    EXPECT_EQ (first.input, folder.getChildFile ("di/take, one.wav"));
    EXPECT_EQ (sources[0].namePattern, "{stem}-lead.wav");
    EXPECT_EQ (first.presetName, "Rhythm Crunch");
    EXPECT_EQ (first.impulseA, folder.getChildFile ("cabs/closet.wav"));
    // The shared assignment comes first and the line's own follow in the order written. The CSV
    // text has a space after its semicolon, which must not end up in the name.
    EXPECT_EQ (first.assignments, juce::StringArray ({ "os_factor=2x", "vesker_gain=3", "ir_a_stock=4x12 Closed Heavy" }));
    EXPECT_EQ (first.tailSeconds, 0.5);
    EXPECT_EQ (first.format, RenderOptions::SampleFormat::float32);
    EXPECT_EQ (first.blockSize, 256) << "the shared options stay";
    EXPECT_GT (sources[0].manifestLine, 0);

    const auto& second = sources[1].options;
    EXPECT_EQ (second.input, folder.getChildFile ("other/take2.wav"));
    EXPECT_TRUE (sources[1].namePattern.isEmpty());
    EXPECT_TRUE (second.presetName.isEmpty());
    EXPECT_EQ (second.assignments, juce::StringArray ("os_factor=2x"));
    // The CSV line leaves bits empty and gets 24 as the default; the JSON line asks for it with a
    // number instead of a string.
    EXPECT_EQ (second.format, RenderOptions::SampleFormat::int24);
}

TEST (BatchManifest, ReadsCsvWithAHeaderQuotesAndPairs)
{
    // The quotes keep the comma inside the first file name, and the blank line must be skipped.
    // Seven columns need six commas even where the cells are empty.
    const auto text = "input,output,preset,ir_a,set,tail,bits\n"
                      "\"di/take, one.wav\",{stem}-lead.wav,Rhythm Crunch,cabs/closet.wav,vesker_gain=3; ir_a_stock=4x12 Closed Heavy,0.5,32f\n"
                      "\n"
                      "other/take2.wav,,,,,,\n";
    std::vector<BatchSource> sources;
    const auto parsed = BatchManifest::parse (text, folder, sharedOptions(), sources);
    ASSERT_TRUE (parsed.wasOk()) << parsed.getErrorMessage();
    expectTheTwoExampleLines (sources);
}

TEST (BatchManifest, ReadsJsonLines)
{
    // The line ends are separate ordinary literals, since \n inside a raw string would stay two
    // characters.
    const auto text = R"({"input": "di/take, one.wav", "output": "{stem}-lead.wav", "preset": "Rhythm Crunch", "ir_a": "cabs/closet.wav",)"
                      R"( "set": ["vesker_gain=3", "ir_a_stock=4x12 Closed Heavy"], "tail": 0.5, "bits": "32f"})" "\n"
                      R"({"input": "other/take2.wav", "bits": 24})" "\n";
    std::vector<BatchSource> sources;
    const auto parsed = BatchManifest::parse (text, folder, sharedOptions(), sources);
    ASSERT_TRUE (parsed.wasOk()) << parsed.getErrorMessage();
    expectTheTwoExampleLines (sources);
}

struct BadManifest
{
    std::string label;
    const char* text;
    const char* message;
};

class BadManifests : public ::testing::TestWithParam<BadManifest> {};

TEST_P (BadManifests, NameTheLineAndWhatIsWrong)
{
    std::vector<BatchSource> sources;
    const auto parsed = BatchManifest::parse (GetParam().text, folder, {}, sources);
    ASSERT_TRUE (parsed.failed());
    EXPECT_TRUE (parsed.getErrorMessage().contains (GetParam().message)) << parsed.getErrorMessage();
}

// Lines are counted from 1 and a CSV header counts as one. A missing input column is reported at
// the header, an unknown one at the first data line. A row shorter than the header is refused, not
// filled up. The labels become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P (Cases, BadManifests, ::testing::Values (
    BadManifest { "Empty", "\n\n", "lists no input" },
    BadManifest { "HeaderOnly", "input,preset\n", "lists no input" },
    BadManifest { "NoInputColumn", "file,preset\na.wav,x\n", "line 1: the header names no 'input' column" },
    BadManifest { "UnknownColumn", "input,colour\na.wav,red\n", "line 2: unknown field 'colour'" },
    BadManifest { "ShortLine", "input,preset\na.wav\n", "line 2: has 1 fields, the header 2" },
    BadManifest { "OpenQuote", "input\n\"a.wav\n", "line 2: a quote is not closed" },
    BadManifest { "EmptyInput", "input,preset\n,Glass Clean\n", "line 2: no input" },
    BadManifest { "BadBits", "input,bits\na.wav,8\n", "line 2: --bits expects 16, 24 or 32f" },
    BadManifest { "BadTail", "{\"input\": \"a.wav\", \"tail\": -1}\n", "line 1: --tail expects" },
    BadManifest { "NotAnObject", "{\"input\": \"a.wav\"}\n[1, 2]\n", "line 2: is not a JSON object" },
    BadManifest { "UnknownJsonField", "{\"input\": \"a.wav\", \"gain\": 3}\n", "line 1: unknown field 'gain'" }),
    test_support::ByLabel());

} // namespace
