/*
 * Derives a whole-number factor from the input rate and builds the low-pass as filter sections run
 * in series.
 */
#include "framework/tuner/TunerDecimator.h"

namespace amp_dsp
{

namespace
{
    constexpr double lowestAnalysisRate = 11025.0;
    constexpr double cutoffShareOfOutputRate = 0.35;
    constexpr int filterOrder = 8;
}

// 48000 Hz gives factor 4 and 12000 Hz out.
TunerDecimator::TunerDecimator (double inputRate)
    : factor (juce::jmax (1, (int) (inputRate / lowestAnalysisRate))),
      outputRate (inputRate / factor)
{
    // Without a rate reduction nothing can fold, so samples pass unfiltered.
    if (factor == 1)
        return;

    const auto sections = juce::dsp::FilterDesign<double>::designIIRLowpassHighOrderButterworthMethod (
        cutoffShareOfOutputRate * outputRate, inputRate, filterOrder);

    for (auto* coefficients : sections)
        stages.emplace_back (coefficients);
}

void TunerDecimator::reset()
{
    for (auto& stage : stages)
        stage.reset();

    phase = 0;
}

} // namespace amp_dsp
