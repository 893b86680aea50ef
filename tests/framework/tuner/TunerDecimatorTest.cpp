/*
 * The decimator is checked in two parts: the factor and output rate it picks for an input rate,
 * and the gain of sines sent through it. The gains show that the tuner's range passes almost
 * unchanged and that a tone which would fold into that range is suppressed.
 */
#include "framework/tuner/TunerDecimator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

struct RateCase
{
    double inputRate;
    int factor;
    double outputRate;
};

void PrintTo (const RateCase& c, std::ostream* os) { *os << c.inputRate << " Hz"; }

class TunerDecimatorRates : public ::testing::TestWithParam<RateCase> {};

TEST_P (TunerDecimatorRates, BringsTheInputToAnAnalysisRateOfAtLeast11025Hz)
{
    const amp_dsp::TunerDecimator decimator (GetParam().inputRate);
    EXPECT_EQ (decimator.getFactor(), GetParam().factor);
    EXPECT_DOUBLE_EQ (decimator.getOutputRate(), GetParam().outputRate);
}

// The factors match the whole part of the rate divided by 11025, but at least 1: 48000 / 11025 is
// 4.35, giving 4 and 12000 Hz. An input of 8000 Hz is already below that rate and stays as it is.
INSTANTIATE_TEST_SUITE_P (
    Rates, TunerDecimatorRates,
    ::testing::Values (RateCase { 8000.0, 1, 8000.0 }, RateCase { 22050.0, 2, 11025.0 }, RateCase { 44100.0, 4, 11025.0 },
                       RateCase { 48000.0, 4, 12000.0 }, RateCase { 96000.0, 8, 12000.0 }, RateCase { 192000.0, 17, 192000.0 / 17 }),
    [] (const auto& row) { return std::to_string ((int) row.param.inputRate) + "Hz"; });

/** The gain of the decimated output for a sine at the input (its RMS times the square root of
    two), once the filter has settled. */
double decimatedGain (double inputRate, double frequencyHz)
{
    amp_dsp::TunerDecimator decimator (inputRate);
    std::vector<float> input ((size_t) inputRate);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = (float) std::sin (2.0 * 3.14159265358979 * frequencyHz * (double) i / inputRate);

    std::vector<double> output;
    decimator.process (input.data(), (int) input.size(), [&] (double value) { output.push_back (value); });

    auto sum = 0.0;
    // Only the second half is measured, which leaves out the filter's start. At 48 kHz that is the
    // last 6000 of 12000 values.
    for (size_t i = output.size() / 2; i < output.size(); ++i)
        sum += output[i] * output[i];
    return std::sqrt (2.0 * sum / (double) (output.size() - output.size() / 2));
}

TEST (TunerDecimator, PassesTheTunersRangeAndStopsWhatWouldFoldOntoIt)
{
    EXPECT_NEAR (decimatedGain (48000.0, 1500.0), 1.0, 0.01);
    EXPECT_NEAR (decimatedGain (44100.0, 30.0), 1.0, 0.01);
    // 11.5 kHz would land on 500 Hz at the 12 kHz analysis rate.
    EXPECT_LT (decimatedGain (48000.0, 11500.0), 0.003);
}

} // namespace
