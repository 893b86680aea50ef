#pragma once

#include "framework/processor/StateVariableFilter.h"

#include <juce_dsp/juce_dsp.h>

namespace amp_ui
{

/** After the cabinets: a 12 Hz subsonic filter, the post high- and low-pass, the output level
    and the last guard against non-finite samples.

    Cutoffs glide geometrically and their coefficients, which cost a tangent each, are updated
    once per 16-sample chunk. Each channel has filters of its own, so a second channel can take
    up the first one's state when it starts to differ from it.
*/
class PostStage
{
public:
    void setHighPassHz (float hz);
    void setLowPassHz (float hz);
    void setOutputDecibels (float decibels);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (juce::dsp::AudioBlock<float>& block) noexcept;

    /** Channel 1's filters take channel 0's state, so that the same input gives both the same
        output from here on. */
    void copyFirstChannelToSecond() noexcept;

    float getHighPassCutoff() const noexcept { return channels[0].highPass.getCutoffFrequency(); }
    float getLowPassCutoff() const noexcept { return channels[0].lowPass.getCutoffFrequency(); }

private:
    static constexpr int cutoffUpdateInterval = 16;

    struct ChannelFilters
    {
        StateVariableFilter subsonic, highPass, lowPass;
        StateVariableFilter::State subsonicState, highPassState, lowPassState;
    };

    void updateCutoffs (ChannelFilters& filters, float highPassHz, float lowPassHz) noexcept;

    double postSampleRate = 48000.0;
    float hpfHz = 80.0f, lpfHz = 12000.0f, outputDb = 0.0f;
    ChannelFilters channels[2];
    size_t preparedChannels = 2;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative> hpfSmoother { 1.0f }, lpfSmoother { 1.0f };
    juce::LinearSmoothedValue<float> outputLevelGain { 0.0f };
};

} // namespace amp_ui
