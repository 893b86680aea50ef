#pragma once

#include "framework/tuner/PartialFrequencyRefiner.h"
#include "framework/tuner/TunerDecimator.h"
#include "framework/tuner/YinPeriodEstimator.h"

#include <vector>

namespace amp_dsp
{

/** A chromatic tuner's ear: the fundamental frequency of the latest input, from 27.5 Hz (a
    five-string bass's low B sits at 30.9 Hz) to 1.6 kHz.

    Samples are pushed as they come; estimate() looks at the last 220 ms at most. YIN finds the
    period across all partials, which a stiff string's sharp upper partials pull a few cents
    high and which may come out as a multiple or a half of the true one. The lowest strong
    partial near its guess, measured over six of its periods, is the fundamental; the reading
    is that partial alone, measured again over the last 200 ms, so a plucked string reads as a
    strobe tuner shows it and noise 30 dB down moves it by a tenth of a cent. Not real-time
    safe: it runs beside the audio, never in its callback. */
class PitchDetector
{
public:
    struct Estimate
    {
        bool hasPitch = false;
        double frequencyHz = 0.0;
    };

    static constexpr double lowestFrequencyHz = 27.5;
    static constexpr double highestFrequencyHz = 1600.0;

    explicit PitchDetector (double sampleRate);

    void push (const float* samples, int count);
    void reset();

    Estimate estimate();

private:
    struct Partial
    {
        bool found = false;
        double frequencyHz = 0.0;
        double amplitude = 0.0;
    };

    Partial measure (double frequencyHz, double windowSeconds, double agreement);
    Partial measureCoarsely (double frequencyHz);
    Partial lowestStrongPartial (double periodFrequencyHz);
    const double* latest (int count);
    double recentLevel (int count);

    TunerDecimator decimator;
    double analysisRate;
    std::vector<double> history;
    size_t writePosition = 0;
    size_t stored = 0;
    std::vector<double> scratch;
    YinPeriodEstimator yin;
    PartialFrequencyRefiner refiner;
};

} // namespace amp_dsp
