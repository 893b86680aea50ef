#include "framework/processor/StateVariableFilter.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace amp_ui
{

void StateVariableFilter::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    update();
}

void StateVariableFilter::setCutoffFrequency (float hz) noexcept
{
    cutoff = hz;
    update();
}

void StateVariableFilter::setResonance (float newResonance) noexcept
{
    resonance = newResonance;
    update();
}

void StateVariableFilter::update() noexcept
{
    // In double where JUCE's are, so that the coefficients round as its do.
    g = (float) std::tan (juce::MathConstants<double>::pi * cutoff / sampleRate);
    const auto R2 = (float) (1.0 / resonance);
    h = (float) (1.0 / (1.0 + R2 * g + g * g));
    gPlusR2 = g + R2;
}

} // namespace amp_ui
