#pragma once

namespace amp_ui
{

/** One channel of a second-order topology-preserving state-variable filter with the coefficients
    and the arithmetic, operation for operation, of juce::dsp::StateVariableTPTFilter, so that its
    output is JUCE's to the bit. Its two memories live in a caller's State, which a loop holds in
    registers over a block; JUCE's filter keeps them in vectors, behind a call a sample.
*/
class StateVariableFilter
{
public:
    struct State
    {
        float s1 = 0.0f, s2 = 0.0f;
    };

    void prepare (double newSampleRate) noexcept;
    void setCutoffFrequency (float hz) noexcept;
    void setResonance (float newResonance) noexcept;
    float getCutoffFrequency() const noexcept { return cutoff; }

    float lowPass (float x, State& state) const noexcept { return step (x, state).low; }
    float highPass (float x, State& state) const noexcept { return step (x, state).high; }

    /** JUCE's filters end a decaying tail this way after every block. */
    static State snappedToZero (State state) noexcept
    {
        const auto snapped = [] (float memory) { return memory < -1.0e-8f || memory > 1.0e-8f ? memory : 0.0f; };
        return { snapped (state.s1), snapped (state.s2) };
    }

private:
    struct Outputs
    {
        float high, low;
    };

    Outputs step (float x, State& state) const noexcept
    {
        const auto high = h * (x - state.s1 * gPlusR2 - state.s2);
        const auto band = high * g + state.s1;
        state.s1 = high * g + band;
        const auto low = band * g + state.s2;
        state.s2 = band * g + low;
        return { high, low };
    }

    void update() noexcept;

    double sampleRate = 44100.0;
    float cutoff = 1000.0f, resonance = 0.70710678f;
    float g = 0.0f, h = 0.0f, gPlusR2 = 0.0f;
};

} // namespace amp_ui
