#pragma once

#include <vector>

namespace amp_dsp
{

/** The period of a signal from the dips of its cumulative-mean-normalised difference function
    (de Cheveigné and Kawahara's YIN): the shortest lag whose normalised difference falls below
    a threshold, refined to a fraction of a sample. Accurate to a few cents; the detector
    refines it further on the fundamental itself. */
class YinPeriodEstimator
{
public:
    struct Result
    {
        bool periodic = false;
        double periodSamples = 0.0;
        double aperiodicity = 1.0;  // the normalised difference at the chosen lag: 0 is a pure period
    };

    /** Lags from minLag to maxLag samples; every analysis reads 2 * maxLag + 1 samples. */
    YinPeriodEstimator (int minLag, int maxLag);

    int samplesNeeded() const noexcept { return 2 * maxLag + 1; }

    /** Analyses the first samplesNeeded() samples. */
    Result analyse (const double* samples);

private:
    int minLag, maxLag;
    std::vector<double> normalisedDifference;
};

} // namespace amp_dsp
