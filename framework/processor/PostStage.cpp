#include "framework/processor/PostStage.h"

#include "framework/processor/ChainUnits.h"

namespace amp_ui
{

namespace
{
    constexpr float butterworthResonance = 0.70710678f;
    constexpr float subsonicCutoffHz = 12.0f;
}

void PostStage::setHighPassHz (float hz)
{
    hpfHz = juce::jlimit (40.0f, 200.0f, hz);
    hpfSmoother.setTargetValue (hpfHz);
}

void PostStage::setLowPassHz (float hz)
{
    lpfHz = juce::jlimit (3000.0f, 18000.0f, hz);
    lpfSmoother.setTargetValue (lpfHz);
}

void PostStage::setOutputDecibels (float decibels)
{
    outputDb = juce::jlimit (-24.0f, 24.0f, decibels);
    outputLevelGain.setTargetValue (ChainUnits::decibelsToGain (outputDb));
}

void PostStage::prepare (const juce::dsp::ProcessSpec& spec)
{
    postSampleRate = spec.sampleRate;

    for (auto* filter : { &subsonicFilter, &highPassFilter, &lowPassFilter })
    {
        filter->prepare (spec);
        filter->setResonance (butterworthResonance);
    }

    subsonicFilter.setType (juce::dsp::StateVariableTPTFilterType::highpass);
    subsonicFilter.setCutoffFrequency (subsonicCutoffHz);
    highPassFilter.setType (juce::dsp::StateVariableTPTFilterType::highpass);
    lowPassFilter.setType (juce::dsp::StateVariableTPTFilterType::lowpass);

    hpfSmoother.reset (ChainUnits::rampSamples (postSampleRate, 0.02));
    hpfSmoother.setCurrentAndTargetValue (hpfHz);
    lpfSmoother.reset (ChainUnits::rampSamples (postSampleRate, 0.02));
    lpfSmoother.setCurrentAndTargetValue (lpfHz);
    outputLevelGain.reset (ChainUnits::rampSamples (postSampleRate, 0.015));
    outputLevelGain.setCurrentAndTargetValue (ChainUnits::decibelsToGain (outputDb));

    updateCutoffs (hpfHz, lpfHz);
    reset();
}

void PostStage::reset()
{
    subsonicFilter.reset();
    highPassFilter.reset();
    lowPassFilter.reset();
}

void PostStage::updateCutoffs (float highPassHz, float lowPassHz) noexcept
{
    const auto ceiling = 0.45f * (float) postSampleRate;
    const auto setCutoff = [] (juce::dsp::StateVariableTPTFilter<float>& filter, float hz)
    {
        // The same cutoff gives the same coefficients; their tangent is what costs.
        if (! std::equal_to<float>() (filter.getCutoffFrequency(), hz))
            filter.setCutoffFrequency (hz);
    };

    setCutoff (highPassFilter, juce::jmin (juce::jmax (highPassHz, 20.0f), ceiling));
    setCutoff (lowPassFilter, juce::jmin (juce::jmax (lowPassHz, 200.0f), ceiling));
}

void PostStage::process (juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto numSamples = block.getNumSamples();

    for (size_t start = 0; start < numSamples; start += cutoffUpdateInterval)
    {
        const auto count = juce::jmin ((size_t) cutoffUpdateInterval, numSamples - start);
        const auto highPassHz = hpfSmoother.skip ((int) count);
        const auto lowPassHz = lpfSmoother.skip ((int) count);
        updateCutoffs (highPassHz, lowPassHz);

        float gains[cutoffUpdateInterval];
        for (size_t i = 0; i < count; ++i)
            gains[i] = outputLevelGain.getNextValue();

        // The three filters sample by sample, so their recurrences overlap rather than run one
        // after another; each filter sees the same samples as filtering the chunk filter by filter.
        for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
        {
            auto* samples = block.getChannelPointer (channel) + start;
            const auto c = (int) channel;

            for (size_t i = 0; i < count; ++i)
            {
                const auto filtered = lowPassFilter.processSample (c, highPassFilter.processSample (c, subsonicFilter.processSample (c, samples[i])));
                const auto result = filtered * gains[i];
                samples[i] = std::isfinite (result) ? result : 0.0f;
            }
        }

        // What the filters' own block processing does after every block.
        subsonicFilter.snapToZero();
        highPassFilter.snapToZero();
        lowPassFilter.snapToZero();
    }
}

} // namespace amp_ui
