/*
 * Writes the progress of a batch to a stream as JSON lines, for programs to read. Each finished
 * job gives a "file" event and the end of the batch a "summary", and both carry the same running
 * counts, so a reader can follow progress from either.
 */
#include "tools/cli/batch/JsonBatchReport.h"

namespace ostravel_cli
{

namespace
{
    const char* nameOf (BatchReport::Status status)
    {
        switch (status)
        {
            case BatchReport::Status::rendered: return "rendered";
            case BatchReport::Status::skipped:  return "skipped";
            case BatchReport::Status::failed:   break;
        }
        // Failed leaves the switch and ends here, so that every path returns a name.
        return "failed";
    }

    void addCounts (juce::DynamicObject& line, const BatchReport::Tally& tally)
    {
        line.setProperty ("done", tally.done());
        line.setProperty ("total", tally.total);
        line.setProperty ("audio_seconds_per_second", tally.audioSecondsPerSecond());
    }

    void writeLine (std::ostream& err, const juce::var& line)
    {
        // Single-line output keeps one event per line, and endl flushes, so a reader sees each
        // event at once.
        err << juce::JSON::toString (line, true) << std::endl;
    }
}

void JsonBatchReport::finished (const Finished& job, const Tally& tally)
{
    // Nothing owns this object until writeLine takes it as a var, which then deletes it. It must
    // be filled before that call and not used after it.
    auto* line = new juce::DynamicObject();
    line->setProperty ("event", "file");
    line->setProperty ("input", job.job.input.getFullPathName());
    line->setProperty ("output", job.job.output.getFullPathName());
    if (job.job.presetName.isNotEmpty())
        line->setProperty ("preset", job.job.presetName);
    line->setProperty ("status", nameOf (job.status));

    if (job.status == Status::failed)
        line->setProperty ("error", job.outcome.result.getErrorMessage());

    // A copy, as the outcome is const. An empty clipping warning is dropped again by
    // removeEmptyStrings.
    auto warnings = job.outcome.notices;
    warnings.addIfNotAlreadyThere (job.outcome.clippingWarning());
    warnings.removeEmptyStrings();
    if (! warnings.isEmpty())
        line->setProperty ("warnings", warnings);

    // Skipped and failed jobs leave these out, so a reader must not expect them on each line.
    if (job.status == Status::rendered)
    {
        line->setProperty ("audio_seconds", job.outcome.audioSeconds);
        line->setProperty ("peak_dbfs", job.outcome.peakDecibels());
    }

    addCounts (*line, tally);
    writeLine (err, line);
}

void JsonBatchReport::ended (const Tally& tally)
{
    auto* line = new juce::DynamicObject();
    line->setProperty ("event", "summary");
    line->setProperty ("rendered", tally.rendered);
    line->setProperty ("skipped", tally.skipped);
    line->setProperty ("failed", tally.failed);
    line->setProperty ("interrupted", tally.interrupted);
    line->setProperty ("audio_seconds", tally.audioSeconds);
    line->setProperty ("seconds", tally.elapsedSeconds);
    // After an interruption done is lower than total here.
    addCounts (*line, tally);
    writeLine (err, line);
}

} // namespace ostravel_cli
