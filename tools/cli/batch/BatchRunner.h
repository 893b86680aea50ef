#pragma once

#include "tools/cli/batch/BatchRecord.h"
#include "tools/cli/batch/BatchReport.h"

#include <vector>

namespace ostravel_cli
{

/** Renders the jobs of a batch on a pool of threads, each job as `render` would; a job that
    fails does not stop the others. At most one input per thread is open at a time, so memory
    stays the same whatever the number of jobs. Stops starting jobs, and stops those running
    without writing them, once an interruption is asked for. */
class BatchRunner
{
public:
    explicit BatchRunner (int threads);

    BatchReport::Tally run (const std::vector<RenderOptions>& jobs, BatchRecord& record, BatchReport& report) const;

private:
    int threads;
};

} // namespace ostravel_cli
