/*
 * Feeds generated WAV files to the tune command and checks the lines it prints. The fixture writes
 * each file into a temporary folder, run() captures both streams and the exit code, and
 * outputLines() splits the result for checking. Covered are a plucked string of known pitch,
 * silence, and input that has to be refused.
 */
#include "tools/cli/CommandLineTool.h"
#include "tests/support/SyntheticNotes.h"
#include "tests/support/TestWavFiles.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{

using test_support::SyntheticNotes;
using test_support::TestWavFiles;

class TuneCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile ("ostravel-tune-test");
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    // Writes a stereo file. The buffer's length comes from left, so right must hold the same
    // number of samples.
    juce::File writeWav (const char* name, const std::vector<float>& left, const std::vector<float>& right, double rate)
    {
        juce::AudioBuffer<float> audio (2, (int) left.size());
        audio.copyFrom (0, 0, left.data(), (int) left.size());
        audio.copyFrom (1, 0, right.data(), (int) right.size());
        const auto file = folder.getChildFile (name);
        EXPECT_TRUE (TestWavFiles::write (file, audio, rate));
        return file;
    }

    int run (const juce::StringArray& arguments)
    {
        // The streams belong to the fixture, so they are emptied first; otherwise a second run in
        // the same test would also see the first one's text.
        out.str ({});
        err.str ({});
        return ostravel_cli::runCommandLine (arguments, out, err);
    }

    juce::StringArray outputLines() const
    {
        juce::StringArray lines;
        lines.addLines (juce::String (out.str()));
        lines.removeEmptyStrings();
        return lines;
    }

    juce::File folder;
    std::ostringstream out, err;
};

TEST_F (TuneCommand, PrintsTheNoteAndCentsEvery100Milliseconds)
{
    constexpr double rate = 44100.0;
    std::vector<float> guitar ((size_t) (1.5 * rate), 0.0f), silence (guitar.size(), 0.0f);
    SyntheticNotes::PluckedString lowE;
    // A cent is 1/1200 of an octave, so 12.3 cents below 82.40689 Hz is about 81.82 Hz. The detune
    // shows that the deviation is measured and not just the nearest note named.
    lowE.frequencyHz = 82.40689 * std::pow (2.0, -12.3 / 1200.0);
    SyntheticNotes::pluck (guitar, rate, 0, lowE, 7);

    // The guitar on one channel of two: the mix is what the tuner hears.
    ASSERT_EQ (run ({ "tune", writeWav ("low-e.wav", guitar, silence, rate).getFullPathName() }), 0) << err.str();

    const auto lines = outputLines();
    // 1.5 s of audio at one line per 0.1 s gives 15 lines, stamped from "0.100 s" to "1.500 s".
    ASSERT_EQ (lines.size(), 15);
    for (int i = 0; i < lines.size(); ++i)
    {
        const auto columns = juce::StringArray::fromTokens (lines[i], "\t", "");
        EXPECT_EQ (columns[0], juce::String ((i + 1) * 0.1, 3) + " s");

        // Skips the lines for 0.1 and 0.2 s, after their time stamps were checked; pitch is
        // checked from 0.3 s on.
        if (i + 1 < 3)
            continue;  // the first 300 ms let the string settle

        ASSERT_EQ (columns.size(), 4) << lines[i];
        EXPECT_EQ (columns[1], "E2") << lines[i];
        EXPECT_NEAR (columns[2].upToFirstOccurrenceOf (" cents", false, false).getDoubleValue(), -12.3, 1.0) << lines[i];
        EXPECT_TRUE (columns[3].endsWith (" Hz")) << lines[i];
    }
}

TEST_F (TuneCommand, SilenceReadsAsNoNote)
{
    const std::vector<float> silence (48000, 0.0f);
    ASSERT_EQ (run ({ "tune", writeWav ("silence.wav", silence, silence, 48000.0).getFullPathName() }), 0) << err.str();

    const auto lines = outputLines();
    ASSERT_EQ (lines.size(), 10);
    for (const auto& line : lines)
        EXPECT_TRUE (line.endsWith ("\t(no note)")) << line;
}

TEST_F (TuneCommand, RejectsBadInputWithOneClearLine)
{
    const auto notWav = folder.getChildFile ("text.wav");
    notWav.replaceWithText ("this is not audio");

    struct BadCase { juce::StringArray arguments; int exitCode; const char* message; };
    // Wrong arguments exit with 2 and unusable files with 1. In each case the reason goes to the
    // error stream and nothing to the output.
    const BadCase cases[] {
        { { "tune" }, 2, "tune expects one IN.wav" },
        { { "tune", "a.wav", "b.wav" }, 2, "tune expects one IN.wav" },
        { { "tune", "--interval" }, 2, "tune expects one IN.wav" },
        { { "tune", folder.getChildFile ("missing.wav").getFullPathName() }, 1, "no such file" },
        { { "tune", notWav.getFullPathName() }, 1, "not a readable WAV file" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        EXPECT_EQ (run (c.arguments), c.exitCode);
        EXPECT_NE (err.str().find (c.message), std::string::npos) << err.str();
        EXPECT_TRUE (out.str().empty());
    }
}

} // namespace
