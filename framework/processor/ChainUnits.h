#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace amp_ui::ChainUnits
{

/** 10^(dB / 20), with 0 for -100 dB or less. */
inline float decibelsToGain (float decibels) noexcept
{
    return juce::Decibels::decibelsToGain (decibels, -100.0f);
}

/** The one-pole coefficient of a time constant, exp(-1 / (rate x seconds)), in single precision. */
inline float onePoleCoefficient (double sampleRate, float seconds) noexcept
{
    return std::exp (-1.0f / ((float) sampleRate * seconds));
}

/** A ramp length in whole samples, floor(rate x seconds). */
inline int rampSamples (double sampleRate, double seconds) noexcept
{
    return (int) std::floor (sampleRate * seconds);
}

} // namespace amp_ui::ChainUnits
