/*
 * Checks what happens to whatever already stands at an output's name when a render succeeds, is
 * refused or finds the name taken at the last moment. A table of cases first arranges the place,
 * then the same case runs through both the render and the batch command, and its own check looks
 * at what is left on disk. Two further tests cover the wording of system errors and a folder that
 * appears while a render is running. Each test works in a temporary folder of its own, which it
 * removes at the end.
 */
#include "tools/cli/RenderJob.h"
#include "tools/cli/output/SystemFiles.h"

#include "tests/support/CliRun.h"
#include "tests/support/LabelledCases.h"
#include "tests/support/TestWavFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace
{
using namespace ostravel_cli;
using test_support::runCli;
using test_support::TestWavFiles;

juce::AudioBuffer<float> loudNote()
{
    juce::AudioBuffer<float> buffer (1, 2400);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (0, i, 0.9f * (float) std::sin (juce::MathConstants<double>::twoPi * 110.0 * i / 48000.0));
    return buffer;
}

struct Place
{
    juce::File folder, input, output;
};

/** What a case finds at the output's name, and how it checks that nothing was destroyed. */
struct SafetyCase
{
    // Names the test, and is more than a name for "MissingFolder": SetUp and the test body compare
    // against that text, so renaming the case changes which path it uses and whether batch is run.
    std::string label;
    // Runs once per command, so it must work again after the loop has cleared the output.
    std::function<void (const Place&)> arrange;
    juce::StringArray extraOptions;
    int exitCode;
    const char* message;                              // in the error line, or null on success
    std::function<bool (const Place&)> stillIntact;   // what was there before is as it was
};

const char* const previousText = "a file that was there before";

bool keptPreviousText (const Place& place) { return place.output.loadFileAsString() == previousText; }
// A render is as long as its input, so the 2400 samples of loudNote tell it from the text that
// stood there before.
bool replacedByWav (const Place& place) { return TestWavFiles::read (place.output).audio.getNumSamples() == 2400; }

std::vector<SafetyCase> safetyCases()
{
    return {
        { "NewFile", [] (const Place&) {}, {}, 0, nullptr, replacedByWav },
        { "WritableFileIsReplaced", [] (const Place& p) { p.output.replaceWithText (previousText); }, {}, 0, nullptr, replacedByWav },
        { "EmptyFolder", [] (const Place& p) { p.output.createDirectory(); }, {}, 1, "is a folder",
          [] (const Place& p) { return p.output.isDirectory(); } },
        { "FolderWithFiles", [] (const Place& p) { p.output.getChildFile ("keep.txt").create(); }, { "--overwrite" }, 1, "is a folder",
          [] (const Place& p) { return p.output.getChildFile ("keep.txt").existsAsFile(); } },
        // Refused by the mode bits, since the tests run as root, who could write it all the same.
        { "ReadOnlyFile", [] (const Place& p) { p.output.replaceWithText (previousText); p.output.setReadOnly (true); }, {}, 1,
          "is read-only (--overwrite replaces it)", keptPreviousText },
        { "ReadOnlyFileWithOverwrite", [] (const Place& p) { p.output.replaceWithText (previousText); p.output.setReadOnly (true); },
          { "--overwrite" }, 0, nullptr, replacedByWav },
        { "MissingFolder", [] (const Place&) {}, {}, 1, "no such folder", [] (const Place& p) { return ! p.output.exists(); } },
    };
}

// Gives each case a new folder with a valid input, so a refusal can only come from the output's
// side.
class OutputSafety : public ::testing::TestWithParam<SafetyCase>
{
protected:
    void SetUp() override
    {
        place.folder = juce::File::createTempFile ("ostravel-output-safety");
        ASSERT_TRUE (place.folder.createDirectory());
        place.input = place.folder.getChildFile ("in.wav");
        ASSERT_TRUE (TestWavFiles::write (place.input, loudNote(), 48000.0));
        // The folder "gone" is never created here, which is what makes the output's parent
        // missing.
        place.output = GetParam().label == "MissingFolder" ? place.folder.getChildFile ("gone/out.wav") : place.folder.getChildFile ("out.wav");
    }

    void TearDown() override
    {
        // ReadOnlyFile leaves its output read-only if the test stops early, so the mark is lifted
        // before the folder is removed.
        place.output.setReadOnly (false);
        place.folder.deleteRecursively();
    }

    Place place;
};

// Runs the case twice in the same folder, first as render and then as batch. The expected exit
// code, message and check are the same for both, so the two commands cannot drift apart in what
// they replace.
TEST_P (OutputSafety, RenderAndBatchReplaceOnlyWhatTheyMay)
{
    const auto& c = GetParam();
    for (const auto* command : { "render", "batch" })
    {
        SCOPED_TRACE (command);
        c.arrange (place);

        juce::StringArray arguments { command, place.input.getFullPathName() };
        // Render takes the output as one path. Batch takes it in two parts, the folder and the
        // file name, and here they join to the same file, so one check serves both.
        if (juce::String (command) == "render")
            arguments.add (place.output.getFullPathName());
        else
            arguments.addArray ({ "--out", place.output.getParentDirectory().getFullPathName(), "--name", place.output.getFileName(), "--progress", "none" });
        arguments.addArray ({ "--set", "os_factor=2x" });
        arguments.addArray (c.extraOptions);

        // A batch makes its output folder; there is no missing folder for it.
        if (juce::String (command) == "batch" && c.label == "MissingFolder")
            continue;

        const auto result = runCli (arguments);
        EXPECT_EQ (result.exitCode, c.exitCode) << result.err;
        if (c.message != nullptr)
        {
            EXPECT_NE (result.err.find (c.message), std::string::npos) << result.err;
        }
        EXPECT_TRUE (c.stillIntact (place));
        // Searched through subfolders too, and after failures as well as successes: a refused or
        // failed run must clear away its partial file.
        EXPECT_EQ (place.folder.findChildFiles (juce::File::findFiles, true, "*.part").size(), 0) << "a temporary file was left";

        // Back to an empty name for the next command. Without lifting the mark, the read-only file
        // could get in the way of the next arrange, which writes the same file again.
        place.output.setReadOnly (false);
        place.output.deleteRecursively();
    }
}

INSTANTIATE_TEST_SUITE_P (Targets, OutputSafety, ::testing::ValuesIn (safetyCases()), test_support::ByLabel());

struct ErrorReason
{
    std::string label;
    int errnoValue;
    const char* reason;
};

class SystemErrorReasons : public ::testing::TestWithParam<ErrorReason> {};

// The codes are errno values in the generic category. EACCES and EPERM are separate codes that
// must give the same words.
TEST_P (SystemErrorReasons, NameWhatTheSystemSaid)
{
    EXPECT_EQ (SystemFiles::reasonFor (std::error_code (GetParam().errnoValue, std::generic_category())), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P (Errors, SystemErrorReasons, ::testing::Values (
    ErrorReason { "PermissionDenied", EACCES, "permission denied" }, ErrorReason { "NotPermitted", EPERM, "permission denied" },
    ErrorReason { "NoSuchFolder", ENOENT, "no such folder" }, ErrorReason { "DiskFull", ENOSPC, "disk full" },
    ErrorReason { "ReadOnlyFileSystem", EROFS, "read-only file system" }),
    test_support::ByLabel());

/** Takes the output's name with a folder while the render runs. */
struct FolderAppearsDuringTheRender : RenderJob::Progress
{
    explicit FolderAppearsDuringTheRender (const juce::File& where) : target (where) {}
    // May be called many times in one render; creating a folder that already exists changes
    // nothing, so the first call is the one that counts.
    void update (juce::int64, juce::int64) override { target.createDirectory(); }
    juce::File target;
};

// The name is free when the render starts, so a check made only at the start would pass. The
// folder appears with the first progress update, and the job has to notice it when it comes to put
// the finished file there.
TEST (OutputSafetyAtTheEnd, AFolderThatTookTheNameMeanwhileStaysAndNoClippingIsReported)
{
    const auto folder = juce::File::createTempFile ("ostravel-late-folder");
    ASSERT_TRUE (folder.createDirectory());
    RenderOptions options;
    options.input = folder.getChildFile ("in.wav");
    options.output = folder.getChildFile ("out.wav");
    // High gain and output level on a 0.9 peak input drive the result over full scale. Without
    // that, the empty warning checked below would prove nothing.
    options.assignments.addArray ({ "os_factor=2x", "output_level=12", "vesker_gain=10" });
    ASSERT_TRUE (TestWavFiles::write (options.input, loudNote(), 48000.0));

    FolderAppearsDuringTheRender progress (options.output);
    const auto outcome = RenderJob::run (options, progress);
    EXPECT_TRUE (outcome.result.failed());
    EXPECT_TRUE (outcome.result.getErrorMessage().contains ("is a folder")) << outcome.result.getErrorMessage();
    EXPECT_TRUE (options.output.isDirectory());
    EXPECT_TRUE (outcome.clippingWarning().isEmpty()) << "a warning about a file that was not written";

    // The same render into a file clips, and says by how much.
    options.output.deleteRecursively();
    // The base class creates no folder, so this time the name stays free and the render can
    // finish.
    RenderJob::Progress quiet;
    const auto written = RenderJob::run (options, quiet);
    ASSERT_TRUE (written.result.wasOk()) << written.result.getErrorMessage();
    EXPECT_TRUE (written.clippingWarning().matchesWildcard ("* samples clipped at full scale (peak +*.* dBFS); use --bits 32f or lower output_level", false))
        << written.clippingWarning();
    folder.deleteRecursively();
}

} // namespace
