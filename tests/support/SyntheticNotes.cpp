/*
 * Builds test signals by adding into a buffer the caller owns, and measures their level. Signals
 * stack, so noise can be laid over notes, but pluck also fades out what the buffer already holds
 * from its start onwards, so it goes before anything that must survive it. Random parts come from
 * a generator seeded in each call, so a seed repeats its signal.
 */
#include "tests/support/SyntheticNotes.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>

namespace test_support
{

namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr double dampingSeconds = 0.01;
    constexpr double attackSeconds = 0.004;
    constexpr int maximumPartials = 60;
}

void SyntheticNotes::pluck (std::vector<float>& signal, double sampleRate, int startSample, const PluckedString& string, std::uint32_t seed)
{
    const auto dampingSamples = (int) (dampingSeconds * sampleRate);
    // At 48 kHz the ramp lasts 480 samples: half level after 240, and silence from 480 to the end
    // of the buffer.
    for (int i = startSample; i < (int) signal.size(); ++i)
        signal[(size_t) i] *= (float) std::max (0.0, 1.0 - (i - startSample) / (double) dampingSamples);

    std::mt19937 random (seed);
    std::uniform_real_distribution<double> phase (0.0, 2.0 * pi);
    std::normal_distribution<double> click (0.0, 1.0);

    const auto b = string.inharmonicity;
    const auto length = (int) signal.size() - startSample;
    std::vector<double> note ((size_t) std::max (0, length), 0.0);

    for (int n = 1; n <= maximumPartials; ++n)
    {
        // With the default string, partial 10 lies at 1100 * sqrt (1.01 / 1.0001) = 1105.4 Hz
        // instead of 1100.
        const auto frequency = n * string.frequencyHz * std::sqrt ((1.0 + b * n * n) / (1.0 + b));
        // Frequencies rise with n, so all later partials would be too high as well; stopping here
        // keeps them from aliasing.
        if (frequency > 0.45 * sampleRate)
            break;

        // A pluck at 0.5 would all but silence the even partials, since sin (n pi / 2) is 0 for
        // them.
        const auto amplitude = std::sin (n * pi * string.pluckPosition) / n;
        // The loss per sample: partial 6 with the default 1.5 s has a time constant of 1.5 / 3 =
        // 0.5 s, so 1 / 24000 at 48 kHz.
        const auto decay = 1.0 / (string.decaySeconds / (1.0 + 0.4 * (n - 1)) * sampleRate);
        // A decaying phasor, advanced by one complex product per sample.
        const auto advance = std::exp (-decay) * std::polar (1.0, 2.0 * pi * frequency / sampleRate);
        auto partial = amplitude * std::polar (1.0, phase (random));

        for (int i = 0; i < length; ++i)
        {
            note[(size_t) i] += partial.imag();
            partial *= advance;
        }
    }

    // The floor keeps the division below finite when no partial fitted under the frequency limit.
    const auto peak = std::max (1.0e-12, std::abs (*std::max_element (note.begin(), note.end(), [] (double a, double c) { return std::abs (a) < std::abs (c); })));
    const auto attackSamples = (int) (attackSeconds * sampleRate);

    for (int i = 0; i < length; ++i)
    {
        auto value = string.amplitude * note[(size_t) i] / peak;
        // The burst fades linearly over 4 ms (192 samples at 48 kHz). It is added after the
        // scaling to the peak, so the attack can exceed string.amplitude.
        if (i < attackSamples)
            value += 0.3 * string.amplitude * (1.0 - i / (double) attackSamples) * click (random);
        signal[(size_t) (startSample + i)] += (float) value;
    }
}

void SyntheticNotes::steadyTone (std::vector<float>& signal, double sampleRate, double frequencyHz, const std::vector<double>& amplitudes)
{
    for (size_t n = 1; n <= amplitudes.size(); ++n)
    {
        const auto omega = 2.0 * pi * frequencyHz * (double) n / sampleRate;
        for (size_t i = 0; i < signal.size(); ++i)
            signal[i] += (float) (amplitudes[n - 1] * std::sin (omega * (double) i + 0.7 * (double) n));
    }
}

void SyntheticNotes::noise (std::vector<float>& signal, double rmsLevel, std::uint32_t seed)
{
    std::mt19937 random (seed);
    std::normal_distribution<double> gaussian (0.0, rmsLevel);
    for (auto& sample : signal)
        sample += (float) gaussian (random);
}

double SyntheticNotes::rms (const std::vector<float>& signal, int start, int count)
{
    auto sum = 0.0;
    for (int i = start; i < start + count; ++i)
        sum += (double) signal[(size_t) i] * signal[(size_t) i];
    // A count of 0 gives 0 rather than a division by zero.
    return std::sqrt (sum / std::max (1, count));
}

} // namespace test_support
