#pragma once

#include "tools/cli/RenderJob.h"

namespace ostravel_cli
{

/** Where a batch tells how it goes: once per finished job and once at the end. Called from one
    thread at a time. */
class BatchReport
{
public:
    enum class Status { rendered, skipped, failed };

    struct Finished
    {
        const RenderOptions& job;
        Status status;
        const RenderJob::Outcome& outcome;
    };

    struct Tally
    {
        int total = 0, rendered = 0, skipped = 0, failed = 0;
        bool interrupted = false;
        double audioSeconds = 0.0, elapsedSeconds = 0.0;

        void count (Status status)
        {
            ++(status == Status::rendered ? rendered : status == Status::skipped ? skipped : failed);
        }

        int done() const { return rendered + skipped + failed; }
        double audioSecondsPerSecond() const { return elapsedSeconds > 0.0 ? audioSeconds / elapsedSeconds : 0.0; }
    };

    virtual ~BatchReport() = default;

    virtual void finished (const Finished& job, const Tally& tally) = 0;
    virtual void ended (const Tally& tally) = 0;
};

} // namespace ostravel_cli
