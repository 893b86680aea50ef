#pragma once

#include <cstdint>
#include <vector>

namespace test_support
{

/** Test signals for the tuner: plucked stiff strings, steady harmonic tones and noise. */
struct SyntheticNotes
{
    /** A plucked string: partial n sits at n f1 sqrt ((1 + B n^2) / (1 + B)), so the first
        partial is exactly f1 and the upper ones run sharp as on a real stiff string; partial
        amplitudes follow a pluck at the given share of the string's length seen by a velocity
        pickup, upper partials die away faster, and a short noise burst marks the pick's attack. */
    struct PluckedString
    {
        double frequencyHz = 110.0;
        double inharmonicity = 1.0e-4;
        double decaySeconds = 1.5;
        double pluckPosition = 0.17;
        double amplitude = 0.3;
    };

    /** Adds the note from startSample to the end of the signal, after damping whatever rang
        before it over 10 ms, as a new pluck on the same string does. */
    static void pluck (std::vector<float>& signal, double sampleRate, int startSample, const PluckedString& string, std::uint32_t seed);

    /** Adds a steady tone whose partial n has amplitude amplitudes[n - 1]. */
    static void steadyTone (std::vector<float>& signal, double sampleRate, double frequencyHz, const std::vector<double>& amplitudes);

    /** Adds white Gaussian noise of the given RMS. */
    static void noise (std::vector<float>& signal, double rms, std::uint32_t seed);

    /** RMS of samples [start, start + count). */
    static double rms (const std::vector<float>& signal, int start, int count);
};

} // namespace test_support
