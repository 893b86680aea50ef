#pragma once

#include "tools/cli/batch/BatchReport.h"

#include <ostream>

namespace ostravel_cli
{

/** For programs: one JSON object per line, one for each finished job ("event": "file") and a
    summary ("event": "summary"). */
class JsonBatchReport : public BatchReport
{
public:
    explicit JsonBatchReport (std::ostream& errStream) : err (errStream) {}

    void finished (const Finished& job, const Tally& tally) override;
    void ended (const Tally& tally) override;

private:
    std::ostream& err;
};

} // namespace ostravel_cli
