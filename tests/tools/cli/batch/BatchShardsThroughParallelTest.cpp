/*
 * Writes five short sine WAVs into a temporary folder, runs the command-line program over them
 * with two presets, once split by GNU parallel and once whole, and compares the two output folders
 * byte for byte. Both runs share one argument list and differ only in what is appended to it: the
 * output folder and, for the shards, the shard number. A run that exits with anything but 0 ends
 * the test with the program's output as the message.
 */
#include "tests/support/TestWavFiles.h"

#include <gtest/gtest.h>

namespace
{
using test_support::TestWavFiles;

juce::AudioBuffer<float> tone (double frequency)
{
    juce::AudioBuffer<float> buffer (1, 2400);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (0, i, 0.3f * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / 48000.0));
    return buffer;
}

std::map<juce::String, juce::MemoryBlock> wavFilesIn (const juce::File& folder)
{
    std::map<juce::String, juce::MemoryBlock> files;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.wav"))
        file.loadFileAsData (files[file.getFileName()]);
    return files;
}

// exitCode is written only once the program has started; a failed start leaves the caller's value
// alone and returns the reason instead.
juce::String run (const juce::StringArray& command, juce::uint32& exitCode)
{
    juce::ChildProcess process;
    if (! process.start (command))
        return "cannot start " + command[0];
    const auto output = process.readAllProcessOutput();
    exitCode = process.getExitCode();
    return output;
}

// Four shards run as a scheduler runs them, each a program of its own, write exactly what one
// unsharded run writes.
TEST (BatchShards, FourShardsThroughGnuParallelGiveTheOutputsOfOneRun)
{
    const auto root = juce::File::createTempFile ("ostravel-shards");
    ASSERT_TRUE (root.getChildFile ("di").createDirectory());
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE (TestWavFiles::write (root.getChildFile ("di/take" + juce::String (i) + ".wav"), tone (90.0 + 40.0 * i), 48000.0));

    const juce::StringArray batch { OSTRAVEL_CLI_PATH, "batch", root.getChildFile ("di").getFullPathName(),
                                    "--preset", "Glass Clean", "--preset", "Rhythm Crunch",
                                    "--set", "os_factor=2x", "--jobs", "1", "--progress", "none" };

    juce::uint32 exitCode = 99;
    // --quote keeps a preset name with a space, such as Glass Clean, one argument through the
    // shell that parallel starts. The {} in {}/4 becomes each value after ":::", giving shards 1/4
    // to 4/4, and the first failure stops the others.
    auto sharded = juce::StringArray { "parallel", "--will-cite", "--quote", "--halt", "now,fail=1", "-j", "4" };
    sharded.addArray (batch);
    sharded.addArray ({ "--out", root.getChildFile ("sharded").getFullPathName(), "--shard", "{}/4", ":::", "1", "2", "3", "4" });
    const auto shardedOutput = run (sharded, exitCode);
    ASSERT_EQ (exitCode, 0u) << shardedOutput;

    auto whole = batch;
    whole.addArray ({ "--out", root.getChildFile ("whole").getFullPathName() });
    const auto wholeOutput = run (whole, exitCode);
    ASSERT_EQ (exitCode, 0u) << wholeOutput;

    const auto fromShards = wavFilesIn (root.getChildFile ("sharded"));
    // 5 inputs times 2 presets.
    EXPECT_EQ (fromShards.size(), 10u);
    EXPECT_TRUE (fromShards == wavFilesIn (root.getChildFile ("whole")));
    EXPECT_EQ (root.getChildFile ("sharded").findChildFiles (juce::File::findFiles, false, ".ostravel-batch-*-of-4.jsonl").size(), 4);

    root.deleteRecursively();
}

} // namespace
