#pragma once

#include <vector>

namespace amp_dsp
{

/** The exact frequency of one partial near a first guess, by time-frequency reassignment: the
    phase slope of the windowed signal at the guess, read from its spectrum under the window and
    under the window's derivative, moves the guess onto the partial. A steady or exponentially
    decaying partial comes out exact; the Blackman-Harris window keeps the neighbouring partials
    out as long as the window spans at least six periods. */
class PartialFrequencyRefiner
{
public:
    struct Result
    {
        double frequency = 0.0;  // cycles per sample
        double amplitude = 0.0;  // peak amplitude of the partial over the window
    };

    explicit PartialFrequencyRefiner (int maximumLength);

    /** Refines over the first length samples (at most the maximum length), starting from a
        frequency in cycles per sample. */
    Result refine (const double* samples, int length, double startFrequency);

private:
    void prepareWindow (int length);

    std::vector<double> window, windowSlope;
    int preparedLength = 0;
    double windowSum = 0.0;
};

} // namespace amp_dsp
