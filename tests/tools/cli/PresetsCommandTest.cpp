// Linux only: the user's preset folder is found through XDG_DATA_HOME, which the test points
// at a folder of its own.
#include "tests/support/CliRun.h"
#include "tests/support/LabelledCases.h"
#include "tests/support/TestWavFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace
{
using test_support::runCli;
using test_support::TestWavFiles;

// The macro must be a string literal, because it is joined to the rest of the path at compile
// time.
juce::File factoryPresetFile (const char* fileName)
{
    return juce::File (OSTRAVEL_SOURCE_DIR "/product/presets").getChildFile (fileName);
}

/** A data folder of its own for the user presets, and a short guitar-like input. */
class PresetsCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile ("ostravel-cli-presets-test");
        ASSERT_TRUE (folder.createDirectory());
        const auto* previous = std::getenv ("XDG_DATA_HOME");
        // Copies the text, since the pointer from getenv may not outlive the setenv below. An
        // empty optional records that the variable was not set at all, which differs from being
        // set to an empty string.
        previousDataHome = previous != nullptr ? std::optional<std::string> (previous) : std::nullopt;
        setenv ("XDG_DATA_HOME", folder.getFullPathName().toRawUTF8(), 1);
        // Only the path is formed; a test that needs user presets creates the folder itself.
        userPresets = folder.getChildFile ("Ostravel").getChildFile ("Presets");

        auto clip = TestWavFiles::read (juce::File (OSTRAVEL_SOURCE_DIR "/assets/demo_di.wav")).audio;
        // Keeps the first channel and the first 24000 samples; the true asks setSize to preserve
        // the content. Written at 48000 Hz below, that is half a second.
        clip.setSize (1, 24000, true);
        input = folder.getChildFile ("in.wav");
        ASSERT_TRUE (TestWavFiles::write (input, clip, 48000.0));
    }

    // The variable belongs to the whole test process, so it is put back, or removed if it was
    // unset, to keep later tests from looking in a deleted folder.
    void TearDown() override
    {
        if (previousDataHome)
            setenv ("XDG_DATA_HOME", previousDataHome->c_str(), 1);
        else
            unsetenv ("XDG_DATA_HOME");

        folder.deleteRecursively();
    }

    // Renders as 32-bit float so that sameAudio compares samples not rounded to an integer format.
    // Callers give each render its own name, as two results are compared side by side. A failed
    // run is reported with EXPECT, because ASSERT cannot be used in a function that returns a
    // value.
    juce::File renderTo (const juce::String& name, const juce::StringArray& options)
    {
        const auto output = folder.getChildFile (name);
        juce::StringArray arguments { "render", input.getFullPathName(), output.getFullPathName(), "--bits", "32f", "--quiet" };
        arguments.addArray (options);
        const auto result = runCli (arguments);
        EXPECT_EQ (result.exitCode, 0) << result.err;
        return output;
    }

    static bool sameAudio (const juce::File& a, const juce::File& b)
    {
        const auto first = TestWavFiles::read (a).audio;
        const auto second = TestWavFiles::read (b).audio;
        // An unreadable file reads as an empty buffer, so without the zero check two failed
        // renders would count as the same audio.
        if (first.getNumSamples() == 0 || first.getNumSamples() != second.getNumSamples())
            return false;

        // Compares the bits of the first channel, so even the smallest difference in a sample
        // counts.
        return std::memcmp (first.getReadPointer (0), second.getReadPointer (0), sizeof (float) * (size_t) first.getNumSamples()) == 0;
    }

    juce::File folder, userPresets, input;
    std::optional<std::string> previousDataHome;
};

TEST_F (PresetsCommandTest, ListsTheBuiltInPresetsThenTheUsersWithUnreadableFilesMarked)
{
    ASSERT_TRUE (userPresets.createDirectory());
    userPresets.getChildFile ("notes.txt").replaceWithText ("restring on Friday");
    ASSERT_TRUE (factoryPresetFile ("07-class-a-crunch.xml").copyFileTo (userPresets.getChildFile ("crunch copy.xml")));

    const auto result = runCli ({ "presets" });
    ASSERT_EQ (result.exitCode, 0) << result.err;

    // trimEnd removes the final newline, so that the last entry is a preset and not an empty line.
    const auto lines = juce::StringArray::fromLines (juce::String (result.out).trimEnd());
    // Makes sure the indexes below exist: the two user files and at least twelve built-in presets.
    ASSERT_GE (lines.size(), 14);
    EXPECT_EQ (lines[0], "factory\tGlass Clean");
    // A readable preset is listed under the name stored inside it, not its file name. The
    // unreadable one falls back to its file name and gets a fourth field with the reason.
    EXPECT_EQ (lines[lines.size() - 2], "user\tClass A Crunch\t" + userPresets.getChildFile ("crunch copy.xml").getFullPathName());
    EXPECT_EQ (lines[lines.size() - 1], "user\tnotes.txt\t" + userPresets.getChildFile ("notes.txt").getFullPathName()
                                        + "\tunreadable: not a preset file");
}

struct OldNameCase
{
    std::string label;
    juce::String xmlName;  // as the attribute holds it
    juce::String listed;
};

class PresetsCommandOldNames : public PresetsCommandTest,
                               public ::testing::WithParamInterface<OldNameCase>
{
};

// Puts a control character into the preset's name by way of an XML character reference. Listed
// raw, a tab would add a field and a line break would add a line, so the list must show an escape.
// If the replace found nothing, the name would still be Class A Crunch and the check would fail.
TEST_P (PresetsCommandOldNames, AFileWhoseNameBreaksTheListIsListedOnOneLineWithEscapes)
{
    ASSERT_TRUE (userPresets.createDirectory());
    const auto file = userPresets.getChildFile ("old.xml");
    const auto xml = factoryPresetFile ("07-class-a-crunch.xml").loadFileAsString()
                         .replace ("presetName=\"Class A Crunch\"", "presetName=\"" + GetParam().xmlName + "\"");
    ASSERT_TRUE (file.replaceWithText (xml));

    const auto result = runCli ({ "presets" });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    const auto lines = juce::StringArray::fromLines (juce::String (result.out).trimEnd());
    EXPECT_EQ (lines[lines.size() - 1], "user\t" + GetParam().listed + "\t" + file.getFullPathName());
}

INSTANTIATE_TEST_SUITE_P (Names, PresetsCommandOldNames, ::testing::Values (
    OldNameCase { "Tab", "Lead&#9;Boost", "Lead\\tBoost" },
    OldNameCase { "LineBreak", "Two&#10;Lines", "Two\\nLines" },
    OldNameCase { "CarriageReturn", "Gig&#13;Set", "Gig\\rSet" },
    OldNameCase { "Escape", "Bell&#27;", "Bell\\u001b" },
    OldNameCase { "PrintableStayAsTheyAre", "AC\\DC: Back in Black?", "AC\\DC: Back in Black?" }),
    test_support::ByLabel {});

TEST_F (PresetsCommandTest, RenderFromAPresetSoundsLikeItsFileGivenAsState)
{
    // The name is given in lower case while the preset is listed as Glass Clean, so the lookup
    // ignores case.
    const auto fromPreset = renderTo ("preset.wav", { "--preset", "glass clean" });
    const auto fromState = renderTo ("state.wav", { "--state", factoryPresetFile ("01-glass-clean.xml").getFullPathName() });
    // A control without options: if presets and states were both ignored, the first two renders
    // would match, and only the comparison with this one would notice.
    const auto plain = renderTo ("plain.wav", {});

    EXPECT_TRUE (sameAudio (fromPreset, fromState));
    EXPECT_FALSE (sameAudio (fromPreset, plain));
}

TEST_F (PresetsCommandTest, StateAndSetApplyOnTopOfThePreset)
{
    const auto state = folder.getChildFile ("after.state");
    // --set stands before --preset on purpose: the assignment must win by its kind and not by its
    // place in the command.
    const auto result = runCli ({ "render", input.getFullPathName(), folder.getChildFile ("out.wav").getFullPathName(), "--quiet",
                                  "--set", "vesker_gain=0.5", "--preset", "Singing Lead", "--save-state", state.getFullPathName() });
    ASSERT_EQ (result.exitCode, 0) << result.err;

    const auto shown = runCli ({ "state", state.getFullPathName() });
    EXPECT_NE (shown.out.find ("vesker_gain\tGain / Volume\t0.5\n"), std::string::npos) << shown.out;
    // This value was not set on the command line, so it shows that the preset was applied beneath
    // the assignment.
    EXPECT_NE (shown.out.find ("input_gain\tInput Gain\t5\n"), std::string::npos) << shown.out;

    // Nothing of Dark Jazz may remain once the state is loaded over it, so the result must equal
    // Glass Clean alone.
    const auto stateFirst = renderTo ("state-first.wav", { "--preset", "Dark Jazz", "--state", factoryPresetFile ("01-glass-clean.xml").getFullPathName() });
    EXPECT_TRUE (sameAudio (stateFirst, renderTo ("glass.wav", { "--preset", "Glass Clean" })));
}

// The user preset is a copy of Dark Jazz under a new name, so the two renders must match sample
// for sample.
TEST_F (PresetsCommandTest, RendersAUserPresetByName)
{
    ASSERT_TRUE (userPresets.createDirectory());
    auto text = factoryPresetFile ("02-dark-jazz.xml").loadFileAsString().replace ("presetName=\"Dark Jazz\"", "presetName=\"My Jazz\"");
    userPresets.getChildFile ("My Jazz.xml").replaceWithText (text);

    EXPECT_TRUE (sameAudio (renderTo ("mine.wav", { "--preset", "My Jazz" }), renderTo ("jazz.wav", { "--preset", "Dark Jazz" })));
}

TEST_F (PresetsCommandTest, AnUnknownOrMissingPresetNameIsAClearErrorAndWritesNothing)
{
    ASSERT_TRUE (userPresets.createDirectory());
    // The tag is never closed, so the file cannot be parsed; its name must then be unknown to
    // --preset, although the text contains it.
    userPresets.getChildFile ("broken.xml").replaceWithText ("<QUELLORN_STATE presetName=\"Broken\"");

    struct BadCase { juce::StringArray arguments; const char* message; int exitCode; };
    const auto output = folder.getChildFile ("out.wav");
    // A name that is not found gives exit code 1. A missing name, a blank one or a surplus
    // argument is a misuse of the command and gives 2, with separate messages for missing and
    // blank.
    const BadCase cases[] {
        { { "render", input.getFullPathName(), output.getFullPathName(), "--preset", "No Such Sound" },
          "unknown preset 'No Such Sound' ('ostravel-cli presets' lists them)", 1 },
        { { "render", input.getFullPathName(), output.getFullPathName(), "--preset", "Broken" }, "unknown preset 'Broken'", 1 },
        { { "render", input.getFullPathName(), output.getFullPathName(), "--preset" }, "--preset needs a value", 2 },
        { { "render", input.getFullPathName(), output.getFullPathName(), "--preset", " " }, "--preset needs a preset name", 2 },
        { { "presets", "--all" }, "presets takes no arguments", 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        const auto result = runCli (c.arguments);
        EXPECT_EQ (result.exitCode, c.exitCode);
        EXPECT_NE (result.err.find (c.message), std::string::npos) << result.err;
        EXPECT_FALSE (output.exists());
    }
}

} // namespace
