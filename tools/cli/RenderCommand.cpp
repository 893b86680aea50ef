/*
 * Runs the render command: it parses the options, renders through RenderJob and turns the outcome
 * into messages and an exit code. RenderJob calls back into ProgressReport, which shows
 * percentages and passes on a stop request from InterruptionGuard. Warnings and errors follow once
 * the progress text has been cleared.
 */
#include "tools/cli/RenderCommand.h"

#include "tools/cli/CommandLineTool.h"
#include "tools/cli/InterruptionGuard.h"
#include "tools/cli/RenderJob.h"
#include "tools/cli/RenderOptions.h"

#include <unistd.h>

namespace ostravel_cli
{

namespace
{
    /** Percentages on stderr, only when someone is watching a terminal. */
    class ProgressReport : public RenderJob::Progress
    {
    public:
        ProgressReport (std::ostream& errStream, bool quiet)
            : err (errStream), enabled (! quiet && isatty (STDERR_FILENO) != 0) {}

        void update (juce::int64 done, juce::int64 total) override
        {
            // Whole percent, so the terminal is written to only when the number changes: 4800 of
            // 48000 samples gives 10. jmax avoids a division by zero.
            const auto percent = (int) (100 * done / juce::jmax ((juce::int64) 1, total));
            if (enabled && percent != lastPercent)
                err << "\rrendering " << percent << "%" << std::flush;
            lastPercent = percent;
        }

        bool stopRequested() const override { return InterruptionGuard::requested(); }

        void finish()
        {
            // Sixteen spaces cover the longest text, 'rendering 100%' with its 14 characters. A
            // lastPercent of -1 means nothing was shown.
            if (enabled && lastPercent >= 0)
                err << "\r" << std::string (16, ' ') << "\r" << std::flush;
        }

    private:
        std::ostream& err;
        bool enabled;
        int lastPercent = -1;
    };
}

int runRenderCommand (const juce::StringArray& arguments, std::ostream& err)
{
    RenderOptions options;
    if (const auto parsed = RenderOptions::parse (arguments, options); parsed.failed())
    {
        reportError (err, "render: " + parsed.getErrorMessage());
        return usageError;
    }

    // Must outlive the render, because its destructor gives the signals back to their earlier
    // handlers.
    const InterruptionGuard interruption;
    ProgressReport progress (err, options.quiet);
    const auto outcome = RenderJob::run (options, progress);
    progress.finish();

    for (const auto& notice : outcome.notices)
        reportError (err, "warning: " + notice);

    if (outcome.result.failed())
    {
        reportError (err, "render: " + outcome.result.getErrorMessage());
        // A stopped render also carries a failed result; the flag is what separates code 130 from
        // code 1.
        return outcome.interrupted ? interrupted : failure;
    }

    // Only now that the file is written: a warning about a file that is not there would mislead.
    if (const auto clipping = outcome.clippingWarning(); clipping.isNotEmpty())
        reportError (err, "warning: " + clipping);

    return success;
}

} // namespace ostravel_cli
