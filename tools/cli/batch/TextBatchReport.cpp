/*
 * Reports a batch for people reading a terminal or a log. Messages go out through reportError as
 * each job ends, while the progress bar is one line redrawn in place with carriage returns. Both
 * share the error stream, so finished and ended wipe the bar before they write a message, and
 * finished then draws it anew.
 */
#include "tools/cli/batch/TextBatchReport.h"

#include "tools/cli/CommandLineTool.h"

namespace ostravel_cli
{

namespace
{
    constexpr int barWidth = 24;

    juce::String minutesAndSeconds (double seconds)
    {
        // Rounds up before splitting, so 59.2 seconds become 60 and read "1:00", and 125 read
        // "2:05".
        const auto whole = (int) std::ceil (seconds);
        return juce::String (whole / 60) + ":" + juce::String (whole % 60).paddedLeft ('0', 2);
    }
}

TextBatchReport::TextBatchReport (std::ostream& errStream, bool bar) : err (errStream), showBar (bar) {}

juce::String TextBatchReport::barFor (const Tally& tally)
{
    const auto done = tally.done();
    // Multiplying before the integer division keeps the fraction: 3 of 7 files fill 72 / 7 = 10 of
    // 24 cells. An empty batch shows a full bar instead of dividing by zero.
    const auto filled = tally.total > 0 ? barWidth * done / tally.total : barWidth;
    auto bar = "[" + juce::String::repeatedString ("#", filled) + juce::String::repeatedString (" ", barWidth - filled) + "] "
             + juce::String (done) + "/" + juce::String (tally.total) + " files  "
             + juce::String (tally.audioSecondsPerSecond(), 1) + " s/s";

    // The estimate takes the mean time per file so far: 30 s for 3 of 12 files leaves 10 * 9 = 90
    // s, "1:30".
    if (done > 0 && done < tally.total)
        bar << "  " << minutesAndSeconds (tally.elapsedSeconds / done * (tally.total - done)) << " left";
    return bar;
}

void TextBatchReport::clearBar()
{
    // Blanks cover the old text, which a shorter message would leave showing; without a drawn bar
    // nothing is written.
    if (barLength > 0)
        err << "\r" << std::string (barLength, ' ') << "\r";
    barLength = 0;
}

void TextBatchReport::finished (const Finished& job, const Tally& tally)
{
    clearBar();

    const auto output = job.job.output.getFullPathName();
    for (const auto& notice : job.outcome.notices)
        reportError (err, "warning: " + output + ": " + notice);

    if (job.status == Status::failed)
        reportError (err, "batch: " + output + ": " + job.outcome.result.getErrorMessage());
    else if (const auto clipping = job.outcome.clippingWarning(); clipping.isNotEmpty())
        reportError (err, "warning: " + output + ": " + clipping);

    if (showBar)
    {
        const auto bar = barFor (tally);
        err << "\r" << bar << std::flush;
        barLength = (size_t) bar.length();
    }
}

void TextBatchReport::ended (const Tally& tally)
{
    clearBar();

    auto summary = juce::String ("batch: ") + juce::String (tally.rendered) + " rendered, " + juce::String (tally.skipped)
                 + " already complete, " + juce::String (tally.failed) + " failed; "
                 + juce::String (tally.audioSeconds, 1) + " s of audio in " + juce::String (tally.elapsedSeconds, 1) + " s ("
                 + juce::String (tally.audioSecondsPerSecond(), 1) + " s/s)";
    if (tally.interrupted)
        summary << "; interrupted after " << tally.done() << " of " << tally.total << " files, run it again to go on";

    reportError (err, summary);
}

} // namespace ostravel_cli
