#pragma once

#include "tools/cli/batch/BatchReport.h"

#include <ostream>

namespace ostravel_cli
{

/** For people: a line for each failure and warning, a summary at the end and, on a terminal, a
    bar with the files done, the audio seconds rendered per second and the time left. */
class TextBatchReport : public BatchReport
{
public:
    TextBatchReport (std::ostream& err, bool showBar);

    void finished (const Finished& job, const Tally& tally) override;
    void ended (const Tally& tally) override;

    /** The bar's text, without the carriage return that redraws it. */
    static juce::String barFor (const Tally& tally);

private:
    void clearBar();

    std::ostream& err;
    bool showBar;
    size_t barLength = 0;
};

} // namespace ostravel_cli
