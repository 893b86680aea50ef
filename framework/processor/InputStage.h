#pragma once

#include <juce_dsp/juce_dsp.h>

namespace amp_ui
{

/** Input gain and noise gate at the device rate, ahead of the oversampled engine.

    The gate follows a peak detector across the channels with 4 dB of hysteresis between its
    open and close levels and a hold time before it closes; at its lowest threshold it is off.
*/
class InputStage
{
public:
    void setGainDecibels (float decibels);
    void setGateThresholdDecibels (float decibels);

    void prepare (double sampleRate);
    void reset();
    void process (juce::dsp::AudioBlock<float>& block) noexcept;

    bool isGateOpen() const noexcept { return gateOpen; }
    float getGateGain() const noexcept { return gateGain; }

private:
    /** With the gate off and the gain at rest, as the general path would do. */
    void applyRestingGain (juce::dsp::AudioBlock<float>& block) noexcept;
    void advanceGate (float peak) noexcept;

    float inputGainDb = 0.0f;
    float gateThresholdDb = -80.0f;
    float gateOpenLevel = 1.0e-4f;
    float gateCloseLevel = 6.3e-5f;
    juce::LinearSmoothedValue<float> inputGain { 0.0f };
    float envAttackCoeff = 0.9f, envReleaseCoeff = 0.999f;
    float gainOpenCoeff = 0.95f, gainCloseCoeff = 0.999f;
    int holdSamples = 1680;
    float envelope = 0.0f;
    float gateGain = 1.0f;
    int holdCounter = 0;
    bool gateOpen = true;
};

} // namespace amp_ui
