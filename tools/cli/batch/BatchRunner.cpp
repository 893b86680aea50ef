/*
 * Works through the job list with several threads that draw indices from one shared counter. Each
 * thread checks the record, renders if needed and prepares the record line on its own; then, under
 * one lock, it adds the line, updates the tally and reports. The tally is finished only after all
 * threads have joined.
 */
#include "tools/cli/batch/BatchRunner.h"

#include "tools/cli/InterruptionGuard.h"
#include "tools/cli/output/OutputFolder.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace ostravel_cli
{

namespace
{
    struct StopOnInterruption : RenderJob::Progress
    {
        bool stopRequested() const override { return InterruptionGuard::requested(); }
    };

    RenderJob::Outcome renderInItsFolder (const RenderOptions& job)
    {
        // A name pattern may put outputs into folders of their own.
        if (const auto made = OutputFolder::make (job.output.getParentDirectory()); made.failed())
        {
            // A folder that cannot be made becomes this job's own failure, and the batch goes on.
            RenderJob::Outcome outcome;
            outcome.result = made;
            return outcome;
        }

        StopOnInterruption progress;
        return RenderJob::run (job, progress);
    }
}

BatchRunner::BatchRunner (int threadCount) : threads (juce::jmax (1, threadCount)) {}

BatchReport::Tally BatchRunner::run (const std::vector<RenderOptions>& jobs, BatchRecord& record, BatchReport& report) const
{
    BatchReport::Tally tally;
    tally.total = (int) jobs.size();
    const auto start = juce::Time::getMillisecondCounterHiRes();
    std::atomic<size_t> next { 0 };
    std::mutex reporting;

    const auto work = [&]
    {
        // The atomic increment gives each index to one thread only. Indices past the end just end
        // the loop, and an interruption is looked at before each job starts.
        for (auto index = next++; index < jobs.size() && ! InterruptionGuard::requested(); index = next++)
        {
            const auto& job = jobs[index];
            const auto complete = record.isComplete (job);
            const auto outcome = complete ? RenderJob::Outcome() : renderInItsFolder (job);
            // Neither counted nor reported, which leaves done() below the total.
            if (outcome.interrupted)
                continue;

            auto status = complete ? BatchReport::Status::skipped : BatchReport::Status::rendered;
            if (outcome.result.failed())
                status = BatchReport::Status::failed;
            // Made before the lock is taken, because it reads the whole output for the checksum
            // and would hold up the other threads.
            const auto recordLine = status == BatchReport::Status::rendered ? record.lineFor (job) : juce::String();

            const std::scoped_lock lock (reporting);
            const auto recorded = recordLine.isEmpty() ? juce::Result::ok() : record.add (recordLine);

            // A copy, so that a record that cannot be written adds a notice; the job still counts
            // as rendered.
            auto reported = outcome;
            if (recorded.failed())
                reported.notices.add (recorded.getErrorMessage());

            tally.count (status);
            tally.audioSeconds += outcome.audioSeconds;
            tally.elapsedSeconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
            report.finished ({ job, status, reported }, tally);
        }
    };

    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: 4 threads and 3 jobs start 2 here.
    for (int i = 1; i < juce::jmin (threads, tally.total); ++i)
        pool.emplace_back (work);
    work();
    for (auto& thread : pool)
        thread.join();

    // An interruption that comes after the last job has finished does not count as one.
    tally.interrupted = InterruptionGuard::requested() && tally.done() < tally.total;
    tally.elapsedSeconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    report.ended (tally);
    return tally;
}

} // namespace ostravel_cli
