#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstring>
#include <memory>

namespace amp_dsp
{

/** An impulse response's samples as read from its WAV file, before any conversion to the device
    rate: one or two channels, at most two seconds, every sample finite. */
struct ImpulseAudio
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 0.0;

    /** The same rate and shape and the same samples, bit for bit. */
    bool isIdenticalTo (const ImpulseAudio& other) const noexcept
    {
        if (! juce::exactlyEqual (sampleRate, other.sampleRate) || samples.getNumChannels() != other.samples.getNumChannels()
            || samples.getNumSamples() != other.samples.getNumSamples())
            return false;

        for (int channel = 0; channel < samples.getNumChannels(); ++channel)
            if (std::memcmp (samples.getReadPointer (channel), other.samples.getReadPointer (channel),
                             sizeof (float) * (size_t) samples.getNumSamples()) != 0)
                return false;

        return true;
    }
};

/** Loaded audio is never changed once read, so the loader and the saved state share it. */
using SharedImpulseAudio = std::shared_ptr<const ImpulseAudio>;

} // namespace amp_dsp
