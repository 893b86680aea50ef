/*
 * Checks batch rendering from the command line down to the runner and its progress text. The
 * fixture builds a small tree of WAV inputs, batch() runs the command with JSON progress, and the
 * helpers turn the output folder and the JSON lines into maps that can be compared. The reference
 * for correct audio is the render command: rendered() produces the bytes a batch output must
 * equal. The interruption test bypasses the command line and drives BatchRunner directly, so that
 * its report can raise a signal at a known moment.
 */
#include "tools/cli/InterruptionGuard.h"
#include "tools/cli/batch/BatchRunner.h"
#include "tools/cli/batch/TextBatchReport.h"

#include "tests/support/CliRun.h"
#include "tests/support/TestWavFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <sstream>

namespace
{
using namespace ostravel_cli;
using test_support::runCli;
using test_support::TestWavFiles;

// Channel c sounds at (c + 1) times the frequency, so two channels at 147 give 147 and 294 Hz and
// a swap would show in the bytes. The phase assumes 48000 Hz: written at 44100, a tone of 196
// plays at about 180 Hz and the 4800 samples last 0.109 s instead of 0.1 s.
juce::AudioBuffer<float> chord (int channels, double frequency)
{
    juce::AudioBuffer<float> buffer (channels, 4800);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, 0.4f * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * (c + 1) * i / 48000.0));
    return buffer;
}

/** What a folder of outputs holds: each WAV file's bytes by its path inside the folder. */
std::map<juce::String, juce::MemoryBlock> wavFilesIn (const juce::File& folder)
{
    // Comparing two of these maps checks names and contents together. Separators become '/', so
    // the expected keys are the same on Windows.
    std::map<juce::String, juce::MemoryBlock> files;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "*.wav"))
        file.loadFileAsData (files[file.getRelativePathFrom (folder).replaceCharacter ('\\', '/')]);
    return files;
}

int countLeftovers (const juce::File& folder)
{
    return folder.findChildFiles (juce::File::findFiles, true, "*.part").size();
}

/** A batch's JSON lines, read back. */
std::vector<juce::var> jsonLines (const std::string& text)
{
    juce::StringArray lines;
    lines.addLines (juce::String (text));
    lines.removeEmptyStrings();
    std::vector<juce::var> parsed;
    // Text that is not JSON parses to a void value and still takes a place in the list, so a check
    // on the number of lines notices stray output.
    for (const auto& line : lines)
        parsed.push_back (juce::JSON::parse (line));
    return parsed;
}

// Keyed by bare file name, so outputs of the same name in different subfolders would share an
// entry. The summary line is passed over because its event is not "file".
std::map<juce::String, juce::String> statusByOutput (const std::string& text)
{
    std::map<juce::String, juce::String> statuses;
    for (const auto& line : jsonLines (text))
        if (line["event"] == "file")
            statuses[juce::File (line["output"].toString()).getFileName()] = line["status"].toString();
    return statuses;
}

class BatchCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = juce::File::createTempFile ("ostravel-batch-test");
        ASSERT_TRUE (root.getChildFile ("di").createDirectory());
        ASSERT_TRUE (root.getChildFile ("more").createDirectory());
        // The inputs differ in channels, bit depth and sample rate, and two names contain a space.
        // The text file beside them must not be picked up when the folder is given as an input.
        ASSERT_TRUE (TestWavFiles::write (file ("di/take1.wav"), chord (1, 110.0), 48000.0, 16));
        ASSERT_TRUE (TestWavFiles::write (file ("di/take2.wav"), chord (2, 147.0), 48000.0, 24));
        ASSERT_TRUE (TestWavFiles::write (file ("more/riff a.wav"), chord (1, 196.0), 44100.0, 32));
        ASSERT_TRUE (TestWavFiles::write (file ("more/riff b.wav"), chord (1, 82.0), 48000.0, 16));
        file ("di/notes.txt").replaceWithText ("not an input");
    }

    void TearDown() override { root.deleteRecursively(); }

    juce::File file (const juce::String& path) const { return root.getChildFile (path); }
    juce::String path (const juce::String& relative) const { return file (relative).getFullPathName(); }

    // Adds the options shared by the tests here. os_factor=2x has to match the one in rendered(),
    // or the byte comparisons would fail.
    test_support::CliResult batch (juce::StringArray arguments) const
    {
        arguments.insert (0, "batch");
        arguments.addArray ({ "--progress", "json", "--set", "os_factor=2x", "--jobs", "3" });
        return runCli (arguments);
    }

    /** The bytes render writes for one input with the options given. */
    juce::MemoryBlock rendered (const juce::String& input, const juce::StringArray& options) const
    {
        // Lies outside out/, so wavFilesIn() on the output folder does not count it. Each call
        // writes to the same path, and the bytes are read before returning.
        const auto target = file ("by-render.wav");
        juce::StringArray arguments { "render", path (input), target.getFullPathName(), "--set", "os_factor=2x" };
        arguments.addArray (options);
        const auto result = runCli (arguments);
        EXPECT_EQ (result.exitCode, 0) << result.err;
        juce::MemoryBlock bytes;
        target.loadFileAsData (bytes);
        return bytes;
    }

    juce::File root;
};

TEST_F (BatchCommandTest, FoldersPatternsAndFilesGiveWhatRenderGives)
{
    const auto result = batch ({ path ("di"), path ("more/riff*.wav"), "--out", path ("out"), "--preset", "Rhythm Crunch", "--bits", "32f" });
    // Two files come from the folder and two from the pattern. With a preset and no --name, the
    // outputs are called stem, two underscores, preset.
    ASSERT_EQ (result.exitCode, 0) << result.err;

    const auto outputs = wavFilesIn (file ("out"));
    ASSERT_EQ (outputs.size(), 4u);
    for (const auto* name : { "take1__Rhythm Crunch.wav", "take2__Rhythm Crunch.wav", "riff a__Rhythm Crunch.wav", "riff b__Rhythm Crunch.wav" })
        EXPECT_EQ (outputs.count (name), 1u) << name;

    EXPECT_EQ (outputs.at ("take2__Rhythm Crunch.wav"), rendered ("di/take2.wav", { "--preset", "Rhythm Crunch", "--bits", "32f" }));
    EXPECT_EQ (outputs.at ("riff a__Rhythm Crunch.wav"), rendered ("more/riff a.wav", { "--preset", "Rhythm Crunch", "--bits", "32f" }));

    const auto lines = jsonLines (result.err);
    // Four file lines and the closing summary.
    ASSERT_EQ (lines.size(), 5u);
    EXPECT_EQ (lines.back()["event"].toString(), "summary");
    EXPECT_EQ ((int) lines.back()["rendered"], 4);
}

TEST_F (BatchCommandTest, ManifestsInBothFormsRenderEachLinesOptions)
{
    // Both manifests describe the same two jobs: CSV separates its settings with semicolons where
    // JSON uses an array, and empty cells equal absent fields. {stem} turns di/take1.wav into
    // take1-hot.wav, while the second job keeps its input's name.
    file ("jobs.csv").replaceWithText ("input,output,preset,set,tail\n"
                                       "di/take1.wav,{stem}-hot.wav,Rhythm Crunch,vesker_gain=8;cab_bypass=on,0.05\n"
                                       "more/riff b.wav,,,,\n");
    file ("jobs.jsonl").replaceWithText ("{\"input\": \"di/take1.wav\", \"output\": \"{stem}-hot.wav\", \"preset\": \"Rhythm Crunch\","
                                         " \"set\": [\"vesker_gain=8\", \"cab_bypass=on\"], \"tail\": 0.05}\n"
                                         "{\"input\": \"more/riff b.wav\"}\n");

    for (const auto* manifest : { "jobs.csv", "jobs.jsonl" })
    {
        const auto result = batch ({ "--manifest", path (manifest), "--out", path (juce::String ("out-") + manifest) });
        ASSERT_EQ (result.exitCode, 0) << manifest << ": " << result.err;
    }

    const auto fromCsv = wavFilesIn (file ("out-jobs.csv"));
    EXPECT_EQ (fromCsv, wavFilesIn (file ("out-jobs.jsonl")));
    ASSERT_EQ (fromCsv.size(), 2u);
    EXPECT_EQ (fromCsv.at ("take1-hot.wav"), rendered ("di/take1.wav", { "--preset", "Rhythm Crunch", "--set", "vesker_gain=8",
                                                                          "--set", "cab_bypass=on", "--tail", "0.05" }));
    EXPECT_EQ (fromCsv.at ("riff b.wav"), rendered ("more/riff b.wav", {}));
}

TEST_F (BatchCommandTest, ASecondRunSkipsWhatIsCompleteAndRendersWhatChanged)
{
    const juce::StringArray run { path ("di"), "--out", path ("out") };
    ASSERT_EQ (batch (run).exitCode, 0);
    const auto first = wavFilesIn (file ("out"));

    auto again = batch (run);
    ASSERT_EQ (again.exitCode, 0) << again.err;
    EXPECT_EQ (statusByOutput (again.err), (std::map<juce::String, juce::String> { { "take1.wav", "skipped" }, { "take2.wav", "skipped" } }));

    // A damaged output renders again, and only it.
    file ("out/take2.wav").appendText ("x");
    // The extra byte makes take2.wav differ from what the first run left, so it alone is rendered,
    // and the comparison below shows its original bytes are back.
    again = batch (run);
    EXPECT_EQ (statusByOutput (again.err), (std::map<juce::String, juce::String> { { "take1.wav", "skipped" }, { "take2.wav", "rendered" } }));
    EXPECT_EQ (wavFilesIn (file ("out")), first);

    // A changed option makes every output again.
    auto changed = run;
    // The outputs on disk are intact at this point, so it is the new tail length that makes them
    // out of date.
    changed.addArray ({ "--tail", "0.1" });
    again = batch (changed);
    EXPECT_EQ (statusByOutput (again.err), (std::map<juce::String, juce::String> { { "take1.wav", "rendered" }, { "take2.wav", "rendered" } }));
}

TEST_F (BatchCommandTest, ABadFileAmongGoodOnesFailsAloneWithItsReason)
{
    file ("di/broken.wav").replaceWithText ("RIFF but not really");
    // broken.wav is found through the folder, missing.wav is named outright. Both are reported per
    // file, and the exit code is 1 although the two good takes are rendered.
    const auto result = batch ({ path ("di"), path ("di/missing.wav"), "--out", path ("out") });
    EXPECT_EQ (result.exitCode, 1);

    std::map<juce::String, juce::String> errors;
    for (const auto& line : jsonLines (result.err))
        if (line["status"] == "failed")
            errors[juce::File (line["output"].toString()).getFileName()] = line["error"].toString();

    ASSERT_EQ (errors.size(), 2u) << result.err;
    EXPECT_TRUE (errors["broken.wav"].contains ("is not a readable WAV file")) << errors["broken.wav"];
    EXPECT_TRUE (errors["missing.wav"].contains ("no such file")) << errors["missing.wav"];
    EXPECT_EQ (wavFilesIn (file ("out")).size(), 2u);
    EXPECT_EQ (countLeftovers (root), 0);
}

TEST_F (BatchCommandTest, RefusesWhatCannotBePlannedBeforeRenderingAnything)
{
    struct Refusal { juce::StringArray arguments; int exitCode; const char* message; };
    // Code 2 marks arguments that do not form a valid request, code 1 a request that cannot be met
    // with the files or presets at hand. In the first case a fixed --name sends four inputs to one
    // path. Shards count from 1, which rules out 0/2.
    const Refusal cases[] {
        { { path ("di"), path ("more"), "--out", path ("out"), "--name", "take.wav" }, 1, "would both write" },
        { { path ("di"), "--out", path ("out"), "--preset", "No Such Preset" }, 1, "unknown preset 'No Such Preset'" },
        { { path ("more/*.flac"), "--out", path ("out") }, 1, "matches no WAV file" },
        { { path ("di"), "--out", path ("di/take1.wav") }, 1, "is a file, not a folder" },
        { { "--out", path ("out") }, 2, "expects inputs" },
        { { path ("di") }, 2, "needs --out" },
        { { path ("di"), "--out", path ("out"), "--shard", "0/2" }, 2, "--shard expects K/N" },
        { { path ("di"), "--out", path ("out"), "--save-state", path ("s") }, 2, "use render for it" },
        { { "--manifest", path ("none.csv"), "--out", path ("out") }, 1, "cannot read manifest" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        const auto result = batch (c.arguments);
        EXPECT_EQ (result.exitCode, c.exitCode);
        EXPECT_NE (result.err.find (c.message), std::string::npos) << result.err;
        EXPECT_TRUE (wavFilesIn (file ("out")).empty());
    }
}

/** Asks for an interruption, as SIGINT would, once the first job is done. */
class InterruptAfterFirst : public TextBatchReport
{
public:
    using TextBatchReport::TextBatchReport;

    // The base class reports the job first, so it is already accounted for when the signal
    // arrives. std::raise returns after the handler has run, so the request is in place before the
    // runner carries on.
    void finished (const Finished& job, const Tally& tally) override
    {
        TextBatchReport::finished (job, tally);
        std::raise (SIGINT);
    }
};

TEST_F (BatchCommandTest, AnInterruptionLeavesNoHalfWrittenFileAndSaysHowFarItGot)
{
    std::vector<RenderOptions> jobs (3);
    for (size_t i = 0; i < jobs.size(); ++i)
    {
        jobs[i].input = file ("di/take1.wav");
        jobs[i].output = file ("out/" + juce::String ((int) i) + ".wav");
    }
    ASSERT_TRUE (file ("out").createDirectory());

    std::ostringstream err;
    InterruptAfterFirst report (err, false);
    BatchRecord record (file ("out"), {});
    BatchReport::Tally tally;
    {
        // Has to be alive while the runner works: under default handling SIGINT would end the test
        // process.
        const InterruptionGuard guard;
        tally = BatchRunner (1).run (jobs, record, report);
    }

    EXPECT_TRUE (tally.interrupted);
    EXPECT_EQ (tally.rendered, 1);
    EXPECT_EQ (wavFilesIn (file ("out")).size(), 1u);
    EXPECT_EQ (countLeftovers (root), 0);
    EXPECT_NE (err.str().find ("interrupted after 1 of 3 files"), std::string::npos) << err.str();
}

TEST (TextBatchReport, TheBarShowsFilesDoneAudioRateAndTimeLeft)
{
    BatchReport::Tally tally;
    tally.total = 40;
    tally.rendered = 9;
    tally.skipped = 1;
    tally.audioSeconds = 300.0;
    tally.elapsedSeconds = 20.0;
    // Skipped files count as done: 9 + 1 = 10 of 40 fills 6 of the bar's 24 places. The rate is
    // 300 / 20 = 15 seconds of audio per second. Ten files took 20 s, so the other 30 need 60 s,
    // shown as 1:00.
    EXPECT_EQ (TextBatchReport::barFor (tally), "[######                  ] 10/40 files  15.0 s/s  1:00 left");
}

} // namespace
