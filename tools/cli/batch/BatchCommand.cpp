/*
 * Plans a batch of renders in full before any starts, then runs this shard's part of it.
 * Command-line inputs and the manifest become sources, BatchPlan turns sources and presets into
 * jobs, and the preset names and output folder are settled before a runner is made. One Result
 * carries the planning steps, so the first failure stops the rest and is reported once. The runner
 * is given the record and the report, and its tally decides the exit code.
 */
#include "tools/cli/batch/BatchCommand.h"

#include "tools/cli/CommandLineTool.h"
#include "tools/cli/InterruptionGuard.h"
#include "tools/cli/batch/BatchInputs.h"
#include "tools/cli/batch/BatchManifest.h"
#include "tools/cli/batch/BatchOptions.h"
#include "tools/cli/batch/BatchPlan.h"
#include "tools/cli/batch/BatchRunner.h"
#include "tools/cli/batch/JsonBatchReport.h"
#include "tools/cli/batch/TextBatchReport.h"
#include "tools/cli/output/OutputFolder.h"
#include "framework/untrusted/UntrustedFile.h"

#include <unistd.h>

namespace ostravel_cli
{

namespace
{
    // A line a job: a few hundred bytes each, so a million jobs fit.
    constexpr size_t maximumManifestBytes = size_t { 512 } << 20;

    juce::Result readSources (const BatchOptions& options, std::vector<BatchSource>& sources)
    {
        juce::Array<juce::File> inputs;
        if (const auto expanded = BatchInputs::expand (options.inputs, juce::File::getCurrentWorkingDirectory(), inputs); expanded.failed())
            return expanded;

        // Each input starts from its own copy of the shared options, so setting one job's input
        // does not affect another's.
        for (const auto& input : inputs)
        {
            BatchSource source;
            source.options = options.shared;
            source.options.input = input;
            sources.push_back (source);
        }

        if (options.manifest == juce::File())
            return juce::Result::ok();

        const auto manifestName = "manifest '" + options.manifest.getFullPathName() + "'";
        juce::MemoryBlock manifest;
        switch (const auto refusal = amp_ui::UntrustedFile::read (options.manifest, maximumManifestBytes, manifest))
        {
            case amp_ui::FileRefusal::none:     break;
            case amp_ui::FileRefusal::tooLarge: return juce::Result::fail (manifestName + " is larger than a manifest can be (" + juce::String (maximumManifestBytes >> 20) + " MB)");
            default:                            return juce::Result::fail ("cannot read " + manifestName + ": " + amp_ui::describe (refusal));
        }

        // The manifest's own folder is handed over here, not the working directory that the inputs
        // above use.
        return BatchManifest::parse (manifest.toString(), options.manifest.getParentDirectory(), options.shared, sources);
    }

    /** Before anything renders: a misspelt preset would fail every job that names it. */
    juce::Result checkPresets (const std::vector<RenderOptions>& jobs)
    {
        // Names are gathered without repeats: a thousand jobs with the same preset need one check.
        juce::StringArray names;
        for (const auto& job : jobs)
            if (job.presetName.isNotEmpty())
                names.addIfNotAlreadyThere (job.presetName);

        return names.isEmpty() ? juce::Result::ok() : RenderJob::checkPresetNames (names);
    }

    // An explicit form wins over the terminal test. With automatic, a terminal gets the text
    // report and anything else gets JSON; bar gives text even into a pipe.
    std::unique_ptr<BatchReport> reportFor (BatchOptions::ProgressForm form, std::ostream& err)
    {
        const auto onTerminal = isatty (STDERR_FILENO) != 0;
        if (form == BatchOptions::ProgressForm::json || (form == BatchOptions::ProgressForm::automatic && ! onTerminal))
            return std::make_unique<JsonBatchReport> (err);

        return std::make_unique<TextBatchReport> (err, form == BatchOptions::ProgressForm::bar
                                                       || (form == BatchOptions::ProgressForm::automatic && onTerminal));
    }
}

int runBatchCommand (const juce::StringArray& arguments, std::ostream& err)
{
    BatchOptions options;
    if (const auto parsed = BatchOptions::parse (arguments, options); parsed.failed())
    {
        reportError (err, "batch: " + parsed.getErrorMessage());
        return usageError;
    }

    std::vector<BatchSource> sources;
    std::vector<RenderOptions> jobs;
    auto planned = readSources (options, sources);
    if (planned.wasOk())
        planned = BatchPlan::make (sources, options.presets, options.namePattern, options.outputFolder, jobs);
    if (planned.wasOk())
        planned = checkPresets (jobs);
    // The folder is made last, so a plan that fails earlier does not create it.
    if (planned.wasOk())
        planned = OutputFolder::make (options.outputFolder);
    if (planned.failed())
    {
        reportError (err, "batch: " + planned.getErrorMessage());
        return failure;
    }

    // An index of 2 and a count of 4 give "-2-of-4", which tells apart the records of shards that
    // share a folder.
    const auto shardName = options.shard.isWhole() ? juce::String()
                         : "-" + juce::String (options.shard.index) + "-of-" + juce::String (options.shard.count);
    BatchRecord record (options.outputFolder, shardName);
    const auto report = reportFor (options.progress, err);
    // Stays in scope until the function returns, so it covers the whole run.
    const InterruptionGuard interruption;

    // Without a positive job count, the number of processors is used.
    const BatchRunner runner (options.jobs > 0 ? options.jobs : juce::SystemStats::getNumCpus());
    // The shard is picked after the whole list was planned and checked, so a bad preset in another
    // shard's jobs stops this one too.
    const auto tally = runner.run (options.shard.select (jobs), record, *report);

    // An interruption takes precedence over failed jobs in the exit code.
    if (tally.interrupted)
        return interrupted;
    return tally.failed > 0 ? failure : success;
}

} // namespace ostravel_cli
