#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace amp_dsp
{

/** Brings the tuner's input down to an analysis rate between 11025 and 22050 Hz (or leaves a
    lower rate as it is): a pitch up to 1.6 kHz needs no more, and the detector's sums shrink
    by the same factor. An eighth-order Butterworth low-pass at 0.35 times the new rate keeps
    what would fold onto the fundamentals out. */
class TunerDecimator
{
public:
    explicit TunerDecimator (double inputRate);

    int getFactor() const noexcept { return factor; }
    double getOutputRate() const noexcept { return outputRate; }

    void reset();

    /** Filters the samples and hands every factor-th one to the sink, as a double. */
    template <typename Sink>
    void process (const float* samples, int count, Sink&& sink)
    {
        for (int i = 0; i < count; ++i)
        {
            auto value = (double) samples[i];
            for (auto& stage : stages)
                value = stage.processSample (value);

            if (++phase >= factor)
            {
                phase = 0;
                sink (value);
            }
        }
    }

private:
    int factor = 1;
    double outputRate = 0.0;
    int phase = 0;
    std::vector<juce::dsp::IIR::Filter<double>> stages;
};

} // namespace amp_dsp
