/*
 * A six-cycle stretch of a synthetic partial, optionally decaying or mixed with a second partial
 * near the octave, is handed to a refiner sized for that length together with a rough first guess.
 * The refined frequency must come within 0.05 cents of the one synthesised. Silence is tried
 * separately, since it holds nothing to refine.
 */
#include "framework/tuner/PartialFrequencyRefiner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

constexpr double pi = 3.14159265358979323846;

struct PartialCase
{
    const char* label;
    double frequency;       // cycles per sample
    double startFrequency;  // the first guess
    double decayPerSample;
    double neighbourAmplitude;  // a partial at 2.003 times the frequency
};

void PrintTo (const PartialCase& c, std::ostream* os) { *os << c.label; }

class PartialFrequencyRefining : public ::testing::TestWithParam<PartialCase> {};

TEST_P (PartialFrequencyRefining, LandsOnThePartialFromAGuessWithinItsMainLobe)
{
    const auto& c = GetParam();
    // The window is six cycles whatever the frequency: 0.0031 gives 1935.48, rounded up to 1936
    // samples. A guess ten percent high is then 0.00031 * 1936, about 0.6 of a 1/length bin, away
    // from the partial.
    const int length = (int) std::ceil (6.0 / c.frequency);
    std::vector<double> samples ((size_t) length);
    for (int n = 0; n < length; ++n)
        samples[(size_t) n] = 0.5 * std::exp (-c.decayPerSample * n) * std::sin (2.0 * pi * c.frequency * n + 0.3)
                            + c.neighbourAmplitude * std::sin (2.0 * pi * 2.003 * c.frequency * n + 1.1);

    amp_dsp::PartialFrequencyRefiner refiner (length);
    const auto result = refiner.refine (samples.data(), length, c.startFrequency);

    const auto centsError = 1200.0 * std::log2 (result.frequency / c.frequency);
    EXPECT_NEAR (centsError, 0.0, 0.05);
}

INSTANTIATE_TEST_SUITE_P (
    Partials, PartialFrequencyRefining,
    ::testing::Values (
        PartialCase { "SteadyFromTwoPercentLow", 0.01, 0.0098, 0.0, 0.0 },
        PartialCase { "SteadyFromTenPercentHigh", 0.0031, 0.00341, 0.0, 0.0 },
        PartialCase { "DecayingTwentyDecibelsOverTheWindow", 0.02, 0.0203, 2.3 / 300.0, 0.0 },
        PartialCase { "LouderSharpNeighbourOctaveUp", 0.005, 0.00505, 0.0, 1.0 },
        PartialCase { "DecayingWithNeighbour", 0.0125, 0.0124, 1.0e-4, 0.8 }),
    [] (const auto& row) { return std::string (row.param.label); });

TEST (PartialFrequencyRefiner, SilenceGivesNoAmplitudeAndKeepsTheGuess)
{
    std::vector<double> silence (1000, 0.0);
    amp_dsp::PartialFrequencyRefiner refiner (1000);
    const auto result = refiner.refine (silence.data(), 1000, 0.01);
    // Both comparisons are exact, so a division by the zero amplitude that produced a NaN would
    // fail here.
    EXPECT_EQ (result.amplitude, 0.0);
    EXPECT_EQ (result.frequency, 0.01);
}

} // namespace
