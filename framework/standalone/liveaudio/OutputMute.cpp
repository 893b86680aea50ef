/*
 * Ramps a gain, kept from block to block, towards 0 or 1 and multiplies it into the output in
 * place.
 */
#include "framework/standalone/liveaudio/OutputMute.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace amp_ui
{

void OutputMute::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    const auto shouldMute = isMuted();
    if (! shouldMute && gain >= 1.0f)
        return;

    const auto target = shouldMute ? 0.0f : 1.0f;

    constexpr auto step = 1.0f / (float) fadeSamples;

    for (int i = 0; i < numSamples; ++i)
    {
        // The gain moves once per sample for all channels alike; unmuting halfway, at 0.5, takes
        // 128 samples back to 1.
        gain = target > gain ? juce::jmin (target, gain + step) : juce::jmax (target, gain - step);

        for (int channel = 0; channel < numChannels; ++channel)
            if (channels[channel] != nullptr)
                channels[channel][i] *= gain;
    }
}

} // namespace amp_ui
