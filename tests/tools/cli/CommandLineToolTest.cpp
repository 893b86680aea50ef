/*
 * Runs the command line tool through runCli and checks its exit code, its text on out and err, and
 * the files it leaves behind. The fixture gives each of its tests a new temporary folder with a
 * short mono input, and an output path where nothing exists yet. Many tests chain runs: one render
 * saves a state, and a later run renders from it or prints it. The params tests need no files and
 * so use no fixture, and the last test starts the built program as a separate process.
 */
#include "tests/support/LevelMatching.h"
#include "tests/support/CliRun.h"
#include "tests/support/TestWavFiles.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <filesystem>


namespace
{
using test_support::runCli;
using test_support::TestWavFiles;

// Channel c carries a sine of 220 * (c + 1) Hz, so a stereo buffer holds 220 Hz on the left and
// 440 Hz on the right and its channels can be told apart.
juce::AudioBuffer<float> sine (int channels, int samples, double rate, float amplitude = 0.3f)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * (c + 1) * i / rate));
    return buffer;
}

class CommandLineToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile only picks an unused name and creates nothing, so the folder has to be
        // made in the next step.
        folder = juce::File::createTempFile ("ostravel-cli-test");
        ASSERT_TRUE (folder.createDirectory());
        monoInput = folder.getChildFile ("mono.wav");
        // 4800 samples at 48000 Hz are 0.1 s; tests below rely on this length. A fatal failure
        // here makes GoogleTest skip the test body but still run TearDown.
        ASSERT_TRUE (TestWavFiles::write (monoInput, sine (1, 4800, 48000.0), 48000.0));
        // Only the path is set. Tests of rejected input depend on no file being here until a
        // render succeeds.
        output = folder.getChildFile ("out.wav");
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::String in() const { return monoInput.getFullPathName(); }
    juce::String out() const { return output.getFullPathName(); }

    juce::File folder, monoInput, output;
};

TEST_F (CommandLineToolTest, RendersAMonoFileToAStereoFileOfTheSameLengthAndRate)
{
    // The 4800 samples make 48 whole blocks of 100.
    const auto result = runCli ({ "render", in(), out(), "--block", "100", "--quiet" });
    ASSERT_EQ (result.exitCode, 0) << result.err;

    const auto rendered = TestWavFiles::read (output);
    EXPECT_EQ (rendered.audio.getNumChannels(), 2);
    EXPECT_EQ (rendered.audio.getNumSamples(), 4800);
    EXPECT_DOUBLE_EQ (rendered.sampleRate, 48000.0);
    // No --bits was given, so 24 is the tool's default format.
    EXPECT_EQ (rendered.bitsPerSample, 24);
    EXPECT_GT (rendered.audio.getMagnitude (0, 0, 4800), 0.0f);
    // The input has one channel, so sound on the right shows that the second channel was filled
    // and not merely added as silence.
    EXPECT_GT (rendered.audio.getMagnitude (1, 0, 4800), 0.0f);
}

TEST_F (CommandLineToolTest, WritesTheRequestedSampleFormat)
{
    // Pairs the option's text with the bit depth read back from the file; "32f" comes back as 32.
    const std::pair<const char*, int> formats[] { { "16", 16 }, { "24", 24 }, { "32f", 32 } };
    for (const auto& [option, bits] : formats)
    {
        // Every pass renders to the same path, so the later passes also need the earlier file to
        // be replaced: a leftover 16-bit file would fail the 24-bit check.
        const auto result = runCli ({ "render", in(), out(), "--bits", option, "--quiet" });
        ASSERT_EQ (result.exitCode, 0) << result.err;
        EXPECT_EQ (TestWavFiles::read (output).bitsPerSample, bits) << option;
    }
}

TEST_F (CommandLineToolTest, AcceptsValuesInEachParametersOwnUnits)
{
    // A choice is taken by its label (8x, 4x12 Closed Heavy) or by its index (0), a switch as a
    // word or a digit, and a number as the plain value. The gain of 10 is accepted here while 11
    // is out of range in the rejection test below, so 10 lies on the inside of the limit.
    for (const auto* assignment : { "os_factor=8x", "os_factor=0", "cab_bypass=on", "cab_bypass=0",
                                    "vesker_gain=10", "input_gain=-24", "ir_a_stock=4x12 Closed Heavy" })
    {
        const auto result = runCli ({ "render", in(), out(), "--set", assignment, "--quiet" });
        EXPECT_EQ (result.exitCode, 0) << assignment << ": " << result.err;
    }
}

TEST_F (CommandLineToolTest, RejectsBadInputWithOneClearLineAndNoOutputFile)
{
    // This file stays in the folder through the whole table and is one of the two entries counted
    // at the end of each case.
    const auto notWav = folder.getChildFile ("text.wav");
    notWav.replaceWithText ("this is not audio");

    // Exit code 2 goes with a malformed command line: a missing argument, an unknown option or
    // command, or a bad value for --block or --bits. Exit code 1 goes with a well-formed command
    // that fails on its files or on a --set assignment, including one without an equals sign.
    struct BadCase { juce::StringArray arguments; int exitCode; const char* message; };
    const BadCase cases[] {
        { { "render", in() }, 2, "expects IN.wav and OUT.wav" },
        { { "render", folder.getChildFile ("missing.wav").getFullPathName(), out() }, 1, "no such file" },
        { { "render", notWav.getFullPathName(), out() }, 1, "not a readable WAV file" },
        { { "render", in(), out(), "--set", "volume=3" }, 1, "unknown parameter 'volume'" },
        { { "render", in(), out(), "--set", "vesker_gain=11" }, 1, "out of range" },
        { { "render", in(), out(), "--set", "vesker_gain=loud" }, 1, "not a number" },
        { { "render", in(), out(), "--set", "vesker_gain=nan" }, 1, "not a number" },
        { { "render", in(), out(), "--set", "os_factor=16x" }, 1, "not a choice" },
        { { "render", in(), out(), "--set", "os_factor=1.5" }, 1, "not a choice" },
        { { "render", in(), out(), "--set", "cab_bypass=maybe" }, 1, "not a switch value" },
        { { "render", in(), out(), "--set", "vesker_gain" }, 1, "expects ID=VALUE" },
        { { "render", in(), out(), "--block", "0" }, 2, "--block expects" },
        { { "render", in(), out(), "--bits", "8" }, 2, "--bits expects" },
        { { "render", in(), out(), "--frobnicate" }, 2, "unknown option" },
        { { "render", in(), out(), "--set" }, 2, "needs a value" },
        { { "render", in(), folder.getChildFile ("no/such/folder/out.wav").getFullPathName() }, 1, "cannot write output" },
        { { "transmogrify" }, 2, "unknown command" },
        { {}, 2, "usage" },
    };

    for (const auto& c : cases)
    {
        // An output file from one case would also fail the cases after it, since the folder is
        // shared by the whole loop.
        const auto result = runCli (c.arguments);
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        EXPECT_EQ (result.exitCode, c.exitCode);
        EXPECT_NE (result.err.find (c.message), std::string::npos) << result.err;
        EXPECT_FALSE (output.exists());
        // The two entries are mono.wav and text.wav. Folders are counted too, so the case with the
        // path no/such/folder would show up as a third entry if the tool created the missing
        // folders.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2) << "a stray file was left";
    }
}

TEST_F (CommandLineToolTest, RefusesToOverwriteItsInput)
{
    // The bytes are compared as well as the exit code, because a tool that opened the output
    // before checking the paths could report the error and still have emptied the input.
    juce::MemoryBlock before, after;
    ASSERT_TRUE (monoInput.loadFileAsData (before));
    const auto result = runCli ({ "render", in(), in() });
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_NE (result.err.find ("must not overwrite the input"), std::string::npos);
    ASSERT_TRUE (monoInput.loadFileAsData (after));
    EXPECT_EQ (after, before);
}

TEST_F (CommandLineToolTest, TailRendersTheDecayAfterTheInputEnds)
{
    const auto result = runCli ({ "render", in(), out(), "--tail", "0.5", "--quiet" });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    // Half a second at 48000 Hz is 24000 samples, added to the 4800 of the input.
    EXPECT_EQ (TestWavFiles::read (output).audio.getNumSamples(), 4800 + 24000);
}

// The first render sets two parameters and saves them; the second gets only the state file. Equal
// samples show that the saved values reached the second render, and the printed state shows what
// the file holds.
TEST_F (CommandLineToolTest, SavedStateRestoresIntoALaterRenderAndReadsBack)
{
    const auto state = folder.getChildFile ("crunch.ostravel");
    auto result = runCli ({ "render", in(), out(), "--set", "vesker_gain=9", "--set", "os_factor=2x",
                            "--save-state", state.getFullPathName(), "--quiet" });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    const auto first = TestWavFiles::read (output);

    const auto second = folder.getChildFile ("second.wav");
    result = runCli ({ "render", in(), second.getFullPathName(), "--state", state.getFullPathName(), "--quiet" });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    const auto replay = TestWavFiles::read (second);
    // Exact equality is meant: the same settings on the same input must give the same samples,
    // with no tolerance.
    for (int i = 0; i < first.audio.getNumSamples(); ++i)
        ASSERT_EQ (replay.audio.getSample (0, i), first.audio.getSample (0, i)) << i;

    result = runCli ({ "state", state.getFullPathName() });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    EXPECT_NE (result.out.find ("vesker_gain\tGain / Volume\t9\n"), std::string::npos) << result.out;
    // The state prints a choice as its index followed by its label, so the 2x passed to --set
    // comes back as 0 (2x).
    EXPECT_NE (result.out.find ("os_factor\tOversampling\t0 (2x)\n"), std::string::npos) << result.out;
    // No impulse file was named in the render, so slot A reports the stock cabinet instead of a
    // path.
    EXPECT_NE (result.out.find ("irAPath\t(stock cabinet)\n"), std::string::npos) << result.out;
}

TEST_F (CommandLineToolTest, RejectsStateFilesAndImpulsesThatAreNotWhatTheyClaim)
{
    const auto notState = folder.getChildFile ("notes.txt");
    notState.replaceWithText ("just some notes");

    // A sound header that claims a second of samples, and 300 bytes of them.
    const auto cutOff = folder.getChildFile ("cut off.wav");
    // At 16 bits the samples alone take 48000 * 2 = 96000 bytes, so the 344 bytes kept below end
    // far short of what the header announces.
    ASSERT_TRUE (TestWavFiles::write (cutOff, sine (1, 48000, 48000.0), 48000.0, 16));
    juce::MemoryBlock whole;
    ASSERT_TRUE (cutOff.loadFileAsData (whole));
    ASSERT_TRUE (cutOff.replaceWithData (whole.getData(), 344));

    struct BadCase { juce::StringArray arguments; const char* message; };
    // The case with both --ir-a and --save-state checks the order of work: a bad impulse has to
    // stop the run before the state is saved as "s".
    const BadCase cases[] {
        { { "render", in(), out(), "--state", notState.getFullPathName() }, "is not an Ostravel state file" },
        { { "render", in(), out(), "--state", folder.getChildFile ("gone.state").getFullPathName() }, "cannot read state file" },
        { { "render", in(), out(), "--ir-a", notState.getFullPathName() }, "not a readable WAV file" },
        { { "render", in(), out(), "--ir-b", folder.getChildFile ("gone.wav").getFullPathName() }, "no such file" },
        { { "render", in(), out(), "--ir-b", cutOff.getFullPathName() }, "not a readable WAV file" },
        { { "render", in(), out(), "--ir-a", cutOff.getFullPathName(), "--save-state", folder.getChildFile ("s").getFullPathName() },
          "not a readable WAV file" },
        { { "render", in(), out(), "--tail", "-1" }, "--tail expects" },
        { { "state", notState.getFullPathName() }, "is not an Ostravel state file" },
        { { "state" }, "state expects one FILE" },
    };

    for (const auto& c : cases)
    {
        const auto result = runCli (c.arguments);
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        EXPECT_NE (result.exitCode, 0);
        EXPECT_NE (result.err.find (c.message), std::string::npos) << result.err;
        EXPECT_FALSE (output.exists());
        // The file "s" is named in one case only, but checking it after each case costs nothing
        // and shows where it first appeared.
        EXPECT_FALSE (folder.getChildFile ("s").exists()) << "no state saved";
    }
}

TEST_F (CommandLineToolTest, NamesTheRealReasonAFileCannotBeRead)
{
    // The folder has a .wav name, so the reason given must come from looking at the path itself
    // and not from its extension.
    const auto aFolder = folder.getChildFile ("cabinets.wav");
    ASSERT_TRUE (aFolder.createDirectory());
    const auto hugeState = folder.getChildFile ("huge.state");
    ASSERT_TRUE (hugeState.create());
    // Extends the empty file to 100 MB of zeros without the test writing them, well past the 32 MB
    // limit in the expected message.
    std::filesystem::resize_file (hugeState.getFullPathName().toStdString(), 100 * 1024 * 1024);

    struct MessageCase { juce::StringArray arguments; juce::String message; };
    // The messages hold full paths, known only at run time, hence juce::String here where the
    // other tables use plain literals.
    const MessageCase cases[] {
        { { "render", in(), out(), "--ir-a", aFolder.getFullPathName() }, "cannot read '" + aFolder.getFullPathName() + "': is a folder" },
        { { "render", aFolder.getFullPathName(), out() }, "cannot read '" + aFolder.getFullPathName() + "': is a folder" },
        { { "render", in(), out(), "--state", aFolder.getFullPathName() }, "cannot read state file '" + aFolder.getFullPathName() + "': is a folder" },
        { { "state", hugeState.getFullPathName() }, "'" + hugeState.getFullPathName() + "' is larger than a state can be (32 MB)" },
        { { "render", in(), out(), "--state", hugeState.getFullPathName() }, "is larger than a state can be (32 MB)" },
    };

    for (const auto& c : cases)
    {
        const auto result = runCli (c.arguments);
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        EXPECT_EQ (result.exitCode, 1);
        EXPECT_NE (result.err.find (c.message.toStdString()), std::string::npos) << result.err;
        EXPECT_FALSE (output.exists());
    }
}

// Saves a session that uses an impulse file, moves the file away, then renders from the session.
// The samples must match the first render, which is possible only from the copy of the impulse
// inside the state, and the warning must say that this copy was used.
TEST_F (CommandLineToolTest, ASessionRendersTheSameAfterItsImpulseFileMovedAndSaysSo)
{
    const auto cab = folder.getChildFile ("cab.wav");
    ASSERT_TRUE (TestWavFiles::write (cab, sine (1, 300, 48000.0, 0.9f), 48000.0, 24));
    const auto state = folder.getChildFile ("session.ostravel");
    auto result = runCli ({ "render", in(), out(), "--ir-b", cab.getFullPathName(), "--set", "ir_blend=1",
                            "--save-state", state.getFullPathName(), "--quiet" });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    const auto first = TestWavFiles::read (output);

    result = runCli ({ "state", state.getFullPathName() });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    // Only slot B was given a file, so slot A has neither audio nor a gain to show.
    EXPECT_NE (result.out.find ("irAPath\t(stock cabinet)\nirAAudio\tnone\nirAGain\tnone\n"), std::string::npos) << result.out;
    // Writing at 24 bits rounds the sine, so the expected gain is worked out from the file as read
    // back, which is also what the tool was given.
    const auto cabAsRead = TestWavFiles::read (cab);
    // 300 samples at 48000 Hz last 0.00625 s, printed with three decimals as 0.006.
    const auto slotB = "irBPath\t" + cab.getFullPathName() + "\nirBAudio\tembedded, 1 channel, 48000 Hz, 300 samples (0.006 s)\n"
                     + "irBGain\t" + test_support::gainText ({ cabAsRead.audio, cabAsRead.sampleRate }) + "\n";
    EXPECT_NE (result.out.find (slotB.toStdString()), std::string::npos) << result.out;

    // From here the path stored in the state leads nowhere; only the name cab.wav is left for the
    // warning.
    ASSERT_TRUE (cab.moveFileTo (folder.getChildFile ("moved.wav")));
    const auto second = folder.getChildFile ("second.wav");
    result = runCli ({ "render", in(), second.getFullPathName(), "--state", state.getFullPathName() });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    const auto warning = "warning: IR B: cab.wav (48000 Hz" + test_support::gainSaid (cabAsRead.audio, cabAsRead.sampleRate) + ", session copy)";
    EXPECT_NE (result.err.find (warning.toStdString()), std::string::npos) << result.err;

    const auto replay = TestWavFiles::read (second);
    for (int i = 0; i < first.audio.getNumSamples(); ++i)
        ASSERT_EQ (replay.audio.getSample (1, i), first.audio.getSample (1, i)) << i;
}

// Damages the saved state in one place, and expects the state command to go on, exit with 0 and
// name the reason in the slot's line.
TEST_F (CommandLineToolTest, StateShowsAudioItRefusesAndWhy)
{
    const auto cab = folder.getChildFile ("cab.wav");
    ASSERT_TRUE (TestWavFiles::write (cab, sine (2, 300, 48000.0), 48000.0, 24));
    const auto state = folder.getChildFile ("session.ostravel");
    ASSERT_EQ (runCli ({ "render", in(), out(), "--ir-a", cab.getFullPathName(), "--save-state", state.getFullPathName(), "--quiet" }).exitCode, 0);

    juce::MemoryBlock block;
    ASSERT_TRUE (state.loadFileAsData (block));
    // The state is a binary block around XML, so it is unpacked, edited and packed again. Editing
    // the file's text directly could break the block's own header, and the test would then meet a
    // different error.
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    // The samples stay as they were, so the checksum is the one thing that no longer fits.
    xml->getChildByName ("IR_AUDIO")->setAttribute ("checksum", "00000000");
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    ASSERT_TRUE (state.replaceWithData (block.getData(), block.getSize()));

    const auto result = runCli ({ "state", state.getFullPathName() });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    EXPECT_NE (result.out.find ("irAAudio\trefused: the checksum does not match the samples\n"), std::string::npos) << result.out;
}

// The first run saves a state with a user file in slot A; the second loads it, names a stock
// cabinet and saves again. The second state must hold neither the path nor the embedded audio.
// Comparing the new value with the old one would not be enough to notice this choice, because they
// are equal.
TEST_F (CommandLineToolTest, NamingAStockCabinetReplacesTheStatesUserFile)
{
    const auto cab = folder.getChildFile ("cab.wav");
    ASSERT_TRUE (TestWavFiles::write (cab, sine (1, 300, 48000.0), 48000.0, 24));
    const auto withFile = folder.getChildFile ("with file.ostravel"), withStock = folder.getChildFile ("with stock.ostravel");
    ASSERT_EQ (runCli ({ "render", in(), out(), "--ir-a", cab.getFullPathName(), "--save-state", withFile.getFullPathName(), "--quiet" }).exitCode, 0);

    // The state's ir_a_stock is still its default, 1: naming it again is the user's choice all the same.
    const auto result = runCli ({ "render", in(), out(), "--state", withFile.getFullPathName(), "--set", "ir_a_stock=1",
                                  "--save-state", withStock.getFullPathName(), "--quiet" });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    EXPECT_NE (runCli ({ "state", withStock.getFullPathName() }).out.find ("irAPath\t(stock cabinet)\nirAAudio\tnone\n"), std::string::npos);
}

TEST_F (CommandLineToolTest, UserImpulseResponsesShapeTheRender)
{
    // A single 1 at sample 0 followed by 31 zeros leaves a signal unchanged when convolved with
    // it, so the render loses the stock cabinet's colouring.
    juce::AudioBuffer<float> impulse (1, 32);
    // A new AudioBuffer holds undefined values, so it has to be cleared before the one sample is
    // set.
    impulse.clear();
    impulse.setSample (0, 0, 1.0f);
    const auto dirac = folder.getChildFile ("dirac.wav");
    ASSERT_TRUE (TestWavFiles::write (dirac, impulse, 48000.0));

    auto result = runCli ({ "render", in(), out(), "--quiet" });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    const auto withStock = TestWavFiles::read (output);

    const auto viaDirac = folder.getChildFile ("dirac-out.wav");
    result = runCli ({ "render", in(), viaDirac.getFullPathName(), "--ir-a", dirac.getFullPathName(), "--quiet" });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    const auto withDirac = TestWavFiles::read (viaDirac);

    // Finds the largest gap between the two renders on the left channel. The limit of 0.001 is
    // thousands of times the 24-bit step of about 0.00000012, so rounding alone cannot pass the
    // test.
    auto difference = 0.0f;
    for (int i = 0; i < 4800; ++i)
        difference = juce::jmax (difference, std::abs (withDirac.audio.getSample (0, i) - withStock.audio.getSample (0, i)));
    EXPECT_GT (difference, 1.0e-3f);
}

TEST (CommandLineToolParams, PrintsOneTabSeparatedLinePerParameterInOrder)
{
    const auto result = runCli ({ "params" });
    ASSERT_EQ (result.exitCode, 0);

    juce::StringArray lines;
    lines.addLines (juce::String (result.out));
    // Drops empty entries so that the newline at the end of the output cannot add to the count of
    // 18.
    lines.removeEmptyStrings();
    ASSERT_EQ (lines.size(), 18);
    // The lines are matched whole, so field order and number formatting are fixed as well. A
    // choice has one more field than a float or a switch: its labels joined by a bar, starting
    // from index 0.
    EXPECT_EQ (lines[0], "vesker_channel\tChannel\tchoice\t0\t1\t1\t1\tPentode|Dual Triode");
    EXPECT_EQ (lines[5], "vesker_master\tMaster Volume\tfloat\t0\t10\t0.05\t6.2");
    EXPECT_EQ (lines[10], "cab_bypass\tCab Bypass\tswitch\t0\t1\t1\t0");
    EXPECT_EQ (lines[15], "post_hpf\tPost HPF\tfloat\t40\t200\t0.5\t80");
}

TEST (CommandLineToolParams, PrintsTheSameAsAJsonArray)
{
    const auto result = runCli ({ "params", "--json" });
    ASSERT_EQ (result.exitCode, 0);

    const auto parsed = juce::JSON::parse (juce::String (result.out));
    // Text that does not parse gives a void value, which stops the test here before anything is
    // indexed.
    ASSERT_TRUE (parsed.isArray());
    ASSERT_EQ (parsed.size(), 18);
    // The array keeps the order of the text lines, so index 0 is vesker_channel in both. A missing
    // property would read as an empty string and fail the comparison.
    EXPECT_EQ (parsed[0]["id"].toString(), "vesker_channel");
    EXPECT_EQ (parsed[0]["choices"][1].toString(), "Dual Triode");
    EXPECT_DOUBLE_EQ ((double) parsed[6]["min"], -24.0);
    EXPECT_DOUBLE_EQ ((double) parsed[16]["default"], 12000.0);
}

TEST (CommandLineToolBinary, RunsAsAProgram)
{
    // OSTRAVEL_CLI_PATH has to be defined by the build as the path of the program.
    juce::ChildProcess process;
    ASSERT_TRUE (process.start (juce::StringArray { OSTRAVEL_CLI_PATH, "params" }));
    // Reads until the program closes its output, so this comes before asking for the exit code.
    // ChildProcess collects standard output and standard error together by default, so an early
    // message on either would break the startsWith check.
    const auto output = process.readAllProcessOutput();
    EXPECT_EQ (process.getExitCode(), 0u);
    EXPECT_TRUE (output.startsWith ("vesker_channel\tChannel\tchoice"));
}

} // namespace
