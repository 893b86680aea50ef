#pragma once

#include "tools/cli/RenderOptions.h"

namespace ostravel_cli
{

/** One file through the product processor, as a host would play it, written atomically to the
    output. `render` runs one; `batch` runs many at once, each exactly the same way. */
struct RenderJob
{
    /** Told how far a render got, and asked whether to stop; called on the rendering thread. */
    struct Progress
    {
        virtual ~Progress() = default;
        virtual void update (juce::int64 samplesDone, juce::int64 samplesTotal) { juce::ignoreUnused (samplesDone, samplesTotal); }
        virtual bool stopRequested() const { return false; }
    };

    struct Outcome
    {
        juce::Result result = juce::Result::ok();
        bool interrupted = false;
        juce::StringArray notices;        // what the cabinet slots' status lines would say
        juce::int64 clippedSamples = 0;   // beyond full scale in an integer file
        float peak = 0.0f;
        double audioSeconds = 0.0;        // of output written

        float peakDecibels() const;

        /** Empty unless samples were clipped; names the peak. */
        juce::String clippingWarning() const;
    };

    static Outcome run (const RenderOptions& options, Progress& progress);

    /** Fails on the first name that is not a preset a render could apply. */
    static juce::Result checkPresetNames (const juce::StringArray& names);
};

} // namespace ostravel_cli
