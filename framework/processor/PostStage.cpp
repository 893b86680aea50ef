/*
 * Filters each channel through two high-passes and a low-pass, applies the output gain and
 * replaces non-finite results with zero, all in place. The setters store clamped values and aim
 * the smoothers at them; prepare jumps the smoothers straight to those values. process moves in
 * chunks of at most 16 samples: it advances the smoothers once for all channels, then gives each
 * channel's filters the new cutoffs. Filter memory is kept per channel and carried from chunk to
 * chunk.
 */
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
    // The range also keeps the target above zero, which a multiplicative ramp needs because it
    // cannot reach or leave zero.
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
    // There are filters for two channels, so a spec of six gives 2 here, and one of zero gives 1.
    preparedChannels = juce::jlimit ((size_t) 1, (size_t) 2, (size_t) spec.numChannels);

    for (auto& filters : channels)
    {
        for (auto* filter : { &filters.subsonic, &filters.highPass, &filters.lowPass })
        {
            filter->prepare (spec.sampleRate);
            filter->setResonance (butterworthResonance);
        }

        filters.subsonic.setCutoffFrequency (subsonicCutoffHz);
        updateCutoffs (filters, hpfHz, lpfHz);
    }

    hpfSmoother.reset (ChainUnits::rampSamples (postSampleRate, 0.02));
    hpfSmoother.setCurrentAndTargetValue (hpfHz);
    lpfSmoother.reset (ChainUnits::rampSamples (postSampleRate, 0.02));
    lpfSmoother.setCurrentAndTargetValue (lpfHz);
    outputLevelGain.reset (ChainUnits::rampSamples (postSampleRate, 0.015));
    outputLevelGain.setCurrentAndTargetValue (ChainUnits::decibelsToGain (outputDb));

    reset();
}

void PostStage::reset()
{
    for (auto& filters : channels)
        filters.subsonicState = filters.highPassState = filters.lowPassState = {};
}

void PostStage::copyFirstChannelToSecond() noexcept
{
    // Cutoffs and memories go across together; the smoothers are shared by both channels, so
    // nothing else has to follow.
    channels[1] = channels[0];
}

void PostStage::updateCutoffs (ChannelFilters& filters, float highPassHz, float lowPassHz) noexcept
{
    // The tangent runs off to infinity at half the sample rate, so cutoffs stop at 0.45 of the
    // rate: at 32 kHz a low-pass of 18000 Hz is held at 14400 Hz.
    const auto ceiling = 0.45f * (float) postSampleRate;
    const auto setCutoff = [] (StateVariableFilter& filter, float hz)
    {
        // The same cutoff gives the same coefficients; their tangent is what costs.
        if (! std::equal_to<float>() (filter.getCutoffFrequency(), hz))
            filter.setCutoffFrequency (hz);
    };

    setCutoff (filters.highPass, juce::jmin (juce::jmax (highPassHz, 20.0f), ceiling));
    setCutoff (filters.lowPass, juce::jmin (juce::jmax (lowPassHz, 200.0f), ceiling));
}

void PostStage::process (juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto numSamples = block.getNumSamples();
    const auto numChannels = juce::jmin (block.getNumChannels(), preparedChannels);

    for (size_t start = 0; start < numSamples; start += cutoffUpdateInterval)
    {
        const auto count = juce::jmin ((size_t) cutoffUpdateInterval, numSamples - start);
        // skip returns the value reached after count samples, so the chunk uses its end cutoff. A
        // block of 40 is cut into 16, 16 and 8, and passing count keeps the glide's pace over the
        // short one.
        const auto highPassHz = hpfSmoother.skip ((int) count);
        const auto lowPassHz = lpfSmoother.skip ((int) count);

        float gains[cutoffUpdateInterval];
        // Drawn once and kept, so that both channels get the same ramp; drawing inside the channel
        // loop would advance it twice per sample in stereo.
        for (size_t i = 0; i < count; ++i)
            gains[i] = outputLevelGain.getNextValue();

        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            auto& filters = channels[channel];
            updateCutoffs (filters, highPassHz, lowPassHz);

            // The three filters sample by sample, so their recurrences overlap rather than run one
            // after another; each filter sees the same samples as filtering the chunk filter by
            // filter. Copies that no sample store can alias keep coefficients and memories in
            // registers over the chunk.
            const auto subsonic = filters.subsonic, highPass = filters.highPass, lowPass = filters.lowPass;
            // The loop advances these copies, so they must be written back afterwards, or the next
            // chunk would start from old memories.
            auto subsonicState = filters.subsonicState, highPassState = filters.highPassState, lowPassState = filters.lowPassState;
            auto* samples = block.getChannelPointer (channel) + start;
            for (size_t i = 0; i < count; ++i)
            {
                const auto filtered = lowPass.lowPass (highPass.highPass (subsonic.highPass (samples[i], subsonicState), highPassState), lowPassState);
                const auto result = filtered * gains[i];
                samples[i] = std::isfinite (result) ? result : 0.0f;
            }

            // What JUCE's filters do after every block they process.
            filters.subsonicState = StateVariableFilter::snappedToZero (subsonicState);
            filters.highPassState = StateVariableFilter::snappedToZero (highPassState);
            filters.lowPassState = StateVariableFilter::snappedToZero (lowPassState);
        }
    }
}

} // namespace amp_ui
