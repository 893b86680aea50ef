/*
 * Scales the input by a smoothed gain, replaces non-finite samples with zero and fades quiet
 * passages out through a gate, all in place. The setters keep clamped decibels and derive the
 * levels the audio loop reads; prepare turns times into coefficients for the sample rate and
 * restarts the gate. While the gate is off and the gain has settled, process takes a shorter path;
 * otherwise one envelope and one gate gain serve all channels, so they open and close together.
 */
#include "framework/processor/InputStage.h"

#include "framework/processor/ChainUnits.h"

#include <limits>

namespace amp_ui
{

namespace
{
    constexpr float gateHysteresisDb = 4.0f;
    constexpr float gateOffBelowDb = -79.5f;  // the lowest setting, -80 dB, switches the gate off
    constexpr float gateSilenceFloor = 1.0e-7f;
}

void InputStage::setGainDecibels (float decibels)
{
    inputGainDb = juce::jlimit (-24.0f, 24.0f, decibels);
    inputGain.setTargetValue (ChainUnits::decibelsToGain (inputGainDb));
}

void InputStage::setGateThresholdDecibels (float decibels)
{
    gateThresholdDb = juce::jlimit (-80.0f, -20.0f, decibels);
    gateOpenLevel = ChainUnits::decibelsToGain (gateThresholdDb);
    // Opening above one level and closing below a lower one keeps a signal near the threshold from
    // chattering: at -60 dB the gate opens above 0.001 and closes below about 0.00063, which is
    // -64 dB.
    gateCloseLevel = ChainUnits::decibelsToGain (gateThresholdDb - gateHysteresisDb);
}

void InputStage::prepare (double sampleRate)
{
    inputGain.reset (ChainUnits::rampSamples (sampleRate, 0.015));
    inputGain.setCurrentAndTargetValue (ChainUnits::decibelsToGain (inputGainDb));

    envAttackCoeff = ChainUnits::onePoleCoefficient (sampleRate, 0.001f);
    envReleaseCoeff = ChainUnits::onePoleCoefficient (sampleRate, 0.040f);
    gainOpenCoeff = ChainUnits::onePoleCoefficient (sampleRate, 0.0015f);
    gainCloseCoeff = ChainUnits::onePoleCoefficient (sampleRate, 0.090f);
    holdSamples = (int) (sampleRate * 0.035);

    reset();
}

void InputStage::reset()
{
    envelope = 0.0f;
    // Open with no hold left: if the first samples are quiet the gate closes at once, but fades
    // from full gain.
    gateGain = 1.0f;
    holdCounter = 0;
    gateOpen = true;
}

void InputStage::process (juce::dsp::AudioBlock<float>& block) noexcept
{
    if (gateThresholdDb <= gateOffBelowDb && ! inputGain.isSmoothing())
    {
        applyRestingGain (block);
        return;
    }

    const auto numChannels = block.getNumChannels();

    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        const auto gain = inputGain.getNextValue();
        auto peak = 0.0f;

        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            // A non-finite sample would poison the oversampling filters' state for good.
            auto& sample = block.getChannelPointer (channel)[i];
            const auto scaled = sample * gain;
            sample = std::isfinite (scaled) ? scaled : 0.0f;
            peak = juce::jmax (peak, std::abs (sample));
        }

        if (gateThresholdDb <= gateOffBelowDb)
        {
            gateGain = 1.0f;
            gateOpen = true;
            continue;
        }

        advanceGate (peak);

        for (size_t channel = 0; channel < numChannels; ++channel)
            block.getChannelPointer (channel)[i] *= gateGain;
    }
}

void InputStage::applyRestingGain (juce::dsp::AudioBlock<float>& block) noexcept
{
    // The gain is one value for the whole block; the test for a finite sample is written so that
    // the loop runs in vector lanes.
    const auto gain = inputGain.getCurrentValue();

    for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
    {
        auto* samples = block.getChannelPointer (channel);
        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            const auto scaled = samples[i] * gain;
            // NaN and infinity both fail this comparison.
            samples[i] = std::abs (scaled) <= std::numeric_limits<float>::max() ? scaled : 0.0f;
        }
    }

    // An empty block leaves the gate's state alone, as the general path's loop would.
    if (block.getNumSamples() > 0)
    {
        gateGain = 1.0f;
        gateOpen = true;
    }
}

void InputStage::advanceGate (float peak) noexcept
{
    const auto detectorCoeff = peak > envelope ? envAttackCoeff : envReleaseCoeff;
    envelope = detectorCoeff * envelope + (1.0f - detectorCoeff) * peak;

    if (gateOpen)
    {
        if (envelope < gateCloseLevel)
        {
            // An envelope at or above the close level refills the hold, so only an unbroken quiet
            // stretch closes the gate. At 44100 Hz the hold is 1543 samples, and the 1544th quiet
            // one closes it.
            if (holdCounter > 0)
                --holdCounter;
            else
                gateOpen = false;
        }
        else
        {
            holdCounter = holdSamples;
        }
    }
    else if (envelope > gateOpenLevel)
    {
        gateOpen = true;
        holdCounter = holdSamples;
    }

    const auto target = gateOpen ? 1.0f : 0.0f;
    const auto gainCoeff = target > gateGain ? gainOpenCoeff : gainCloseCoeff;
    gateGain = gainCoeff * gateGain + (1.0f - gainCoeff) * target;

    // The fade halves its way towards zero through ever smaller numbers; cutting it off here gives
    // true silence.
    if (gateGain < gateSilenceFloor)
        gateGain = 0.0f;
}

} // namespace amp_ui
