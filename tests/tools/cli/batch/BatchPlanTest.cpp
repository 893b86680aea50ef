/*
 * Checks the step between reading inputs and rendering: BatchPlan::make combines sources, presets
 * and a name pattern into jobs with output paths, and BatchShard picks one part of such a list. A
 * table drives the plan tests, where a case expects either exact outputs or a refusal. The shard
 * tests check the accepted texts and that the parts add up to the whole. It is all done on paths,
 * with no audio written.
 */
#include "tools/cli/batch/BatchPlan.h"
#include "tools/cli/batch/BatchShard.h"

#include "tests/support/LabelledCases.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using namespace ostravel_cli;

const juce::File root = juce::File::getCurrentWorkingDirectory().getChildFile ("plan-root");
// Built from root, so it must stay below it: constants in one source file are initialised in order
// of declaration.
const juce::File out = root.getChildFile ("out");

BatchSource sourceFor (const juce::String& input, const juce::String& ownPreset = {}, const juce::String& pattern = {})
{
    BatchSource source;
    source.options.input = root.getChildFile (input);
    source.options.presetName = ownPreset;
    source.namePattern = pattern;
    return source;
}

// A case fills either expected or refusal. Expected jobs are listed in the order the plan must
// produce them.
struct PlanCase
{
    std::string label;
    std::vector<BatchSource> sources;
    juce::StringArray presets;
    juce::String pattern;
    std::vector<std::pair<juce::String, juce::String>> expected;  // output inside out/, preset
    const char* refusal = nullptr;                                // part of the message, or null
};

std::vector<PlanCase> planCases()
{
    const std::vector<BatchSource> twoTakes { sourceFor ("di/take 1.wav"), sourceFor ("di/take2.WAV") };
    // Jobs follow the inputs, and within one input the presets. A source's own preset replaces the
    // given list and its own pattern replaces the general one. The slash in preset "A/B" becomes
    // "_" in the path, so it adds no folder, while the job keeps the real name. The "would both
    // write" cases map two jobs to one path: "{stem}.wav" with two presets yields "take 1.wav"
    // twice.
    return {
        { "StemByDefault", twoTakes, {}, {}, { { "take 1.wav", "" }, { "take2.wav", "" } } },
        { "EveryInputTimesEveryPreset", twoTakes, { "Glass Clean", "Rhythm Crunch" }, {},
          { { "take 1__Glass Clean.wav", "Glass Clean" }, { "take 1__Rhythm Crunch.wav", "Rhythm Crunch" },
            { "take2__Glass Clean.wav", "Glass Clean" }, { "take2__Rhythm Crunch.wav", "Rhythm Crunch" } } },
        { "PatternWithFolders", twoTakes, { "A/B" }, "{preset}/{stem}-amp.wav", { { "A_B/take 1-amp.wav", "A/B" }, { "A_B/take2-amp.wav", "A/B" } } },
        { "OwnPresetIsNotCrossed", { sourceFor ("x.wav", "Dark Jazz"), sourceFor ("y.wav") }, { "Glass Clean" }, {},
          { { "x__Dark Jazz.wav", "Dark Jazz" }, { "y__Glass Clean.wav", "Glass Clean" } } },
        { "OwnPatternWins", { sourceFor ("x.wav", {}, "renamed.wav"), sourceFor ("y.wav") }, {}, {}, { { "renamed.wav", "" }, { "y.wav", "" } } },
        { "SameStemInTwoFolders", { sourceFor ("a/take.wav"), sourceFor ("b/take.wav") }, {}, {}, {}, "would both write" },
        { "PatternWithoutStem", twoTakes, {}, "out.wav", {}, "would both write" },
        { "PatternWithoutPresetForTwoPresets", twoTakes, { "Glass Clean", "Dark Jazz" }, "{stem}.wav", {}, "would both write" },
        { "UnknownPlaceholder", twoTakes, {}, "{name}.wav", {}, "unknown placeholder" },
        { "PresetPlaceholderWithoutPresets", twoTakes, {}, "{stem}_{preset}.wav", {}, "no preset is given" },
        { "AbsolutePattern", twoTakes, {}, "/tmp/{stem}.wav", {}, "inside the output folder" },
        { "PatternLeavingTheFolder", twoTakes, {}, "../{stem}.wav", {}, "inside the output folder" },
        { "HiddenName", twoTakes, {}, ".{stem}.wav", {}, "inside the output folder" },
    };
}

class BatchPlanCases : public ::testing::TestWithParam<PlanCase> {};

TEST_P (BatchPlanCases, GivesEachJobItsOutputOrRefusesBeforeAnythingRenders)
{
    const auto& c = GetParam();
    std::vector<RenderOptions> jobs;
    const auto planned = BatchPlan::make (c.sources, c.presets, c.pattern, out, jobs);

    if (c.refusal != nullptr)
    {
        ASSERT_TRUE (planned.failed());
        EXPECT_TRUE (planned.getErrorMessage().contains (c.refusal)) << planned.getErrorMessage();
        return;
    }

    ASSERT_TRUE (planned.wasOk()) << planned.getErrorMessage();
    // Fatal, because the loop below indexes expected by job number.
    ASSERT_EQ (jobs.size(), c.expected.size());
    for (size_t i = 0; i < jobs.size(); ++i)
    {
        EXPECT_EQ (jobs[i].output, out.getChildFile (c.expected[i].first)) << i;
        EXPECT_EQ (jobs[i].presetName, c.expected[i].second) << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Plans, BatchPlanCases, ::testing::ValuesIn (planCases()), test_support::ByLabel());

TEST (BatchPlan, ASourcesOptionsReachEveryOneOfItsJobs)
{
    auto source = sourceFor ("take.wav");
    source.options.assignments.add ("vesker_gain=3");
    source.options.tailSeconds = 0.5;
    std::vector<RenderOptions> jobs;
    // One source and two presets make two jobs, and what is not part of the crossing must be the
    // same in both.
    ASSERT_TRUE (BatchPlan::make ({ source }, { "Glass Clean", "Dark Jazz" }, {}, out, jobs).wasOk());
    for (const auto& job : jobs)
    {
        EXPECT_EQ (job.assignments, juce::StringArray ("vesker_gain=3"));
        EXPECT_EQ (job.tailSeconds, 0.5);
        EXPECT_EQ (job.input, source.options.input);
    }
}

struct ShardText
{
    std::string label;
    const char* text;
    bool valid;
};

class BatchShardTexts : public ::testing::TestWithParam<ShardText> {};

TEST_P (BatchShardTexts, AcceptsOnlyAPartOfAWhole)
{
    BatchShard shard;
    EXPECT_EQ (BatchShard::parse (GetParam().text, shard).wasOk(), GetParam().valid);
}

// Valid texts have the form K/N with K from 1 to N, so 1/1 stands for the whole list and 0/4 and
// 5/4 fall just outside.
INSTANTIATE_TEST_SUITE_P (Texts, BatchShardTexts, ::testing::Values (
    ShardText { "FirstOfFour", "1/4", true }, ShardText { "LastOfFour", "4/4", true }, ShardText { "Whole", "1/1", true },
    ShardText { "ZeroBased", "0/4", false }, ShardText { "BeyondTheCount", "5/4", false }, ShardText { "NoCount", "3", false },
    ShardText { "ZeroParts", "1/0", false }, ShardText { "Negative", "-1/4", false }, ShardText { "Words", "a/b", false }),
    test_support::ByLabel());

TEST (BatchShard, PartsTogetherAreTheWholeListOnceEach)
{
    std::vector<RenderOptions> jobs (11);
    for (size_t i = 0; i < jobs.size(); ++i)
        jobs[i].output = out.getChildFile (juce::String ((int) i) + ".wav");

    // A multiset, because a job handed to two parts must show up as a count of 2 instead of
    // vanishing as it would in a set.
    std::multiset<juce::String> seen;
    for (int k = 1; k <= 4; ++k)
    {
        BatchShard shard;
        ASSERT_TRUE (BatchShard::parse (juce::String (k) + "/4", shard).wasOk());
        const auto part = shard.select (jobs);
        // 11 jobs over 4 parts average 2.75, so an even split has parts of 2 or 3, such as 3 + 3 +
        // 3 + 2.
        EXPECT_GE (part.size(), 2u);
        EXPECT_LE (part.size(), 3u);
        for (const auto& job : part)
            seen.insert (job.output.getFileName());
    }

    // Eleven entries in total and one of each name together rule out both lost and repeated jobs.
    ASSERT_EQ (seen.size(), jobs.size());
    for (const auto& job : jobs)
        EXPECT_EQ (seen.count (job.output.getFileName()), 1u);
}

} // namespace
