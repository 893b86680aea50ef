/*
 * Pushed samples run through the decimator into a ring buffer, and an estimate works on copies of
 * its newest stretch. The estimate passes a level gate, a period search, a coarse measurement of a
 * few partials and a fine one of the chosen partial; a stage that fails ends it with no pitch. The
 * copies share one scratch buffer, so a pointer from latest holds only until the next call of it.
 * Nothing here locks, so pushing and estimating must not overlap.
 */
#include "framework/tuner/PitchDetector.h"

#include <algorithm>
#include <cmath>

namespace amp_dsp
{

namespace
{
    constexpr double historySeconds = 0.22;
    constexpr double fineWindowSeconds = 0.2;
    constexpr double periodsPerCoarseWindow = 6.0;
    constexpr double shortestCoarseWindowSeconds = 0.02;
    constexpr double silenceRms = 3.16e-4;          // -70 dBFS
    constexpr int harmonicsToTry = 3;
    constexpr double strongPartialShare = 0.1;      // of the strongest partial tried
    constexpr double coarseAgreement = 1.2;         // YIN's guess may sit a few percent off
    constexpr double fineAgreement = 1.03;          // the coarse value is within a cent or two
    constexpr double fineAmplitudeShare = 0.5;      // a fine value far weaker found something else
}

// Members are initialised in declaration order, and the later ones need the analysis rate. At
// 48000 Hz input that rate is 12000 Hz, so YIN searches lags from 7 to 437 samples.
PitchDetector::PitchDetector (double sampleRate)
    : decimator (sampleRate),
      analysisRate (decimator.getOutputRate()),
      history ((size_t) std::ceil (historySeconds * analysisRate) + 1),
      scratch (history.size()),
      yin ((int) std::floor (analysisRate / highestFrequencyHz), (int) std::ceil (analysisRate / lowestFrequencyHz)),
      refiner ((int) history.size())
{
}

void PitchDetector::push (const float* samples, int count)
{
    decimator.process (samples, count, [this] (double value)
    {
        history[writePosition] = value;
        writePosition = (writePosition + 1) % history.size();
        stored = std::min (stored + 1, history.size());
    });
}

void PitchDetector::reset()
{
    decimator.reset();
    writePosition = 0;
    // The old values stay in the buffer, but a count of zero keeps them from being read.
    stored = 0;
}

const double* PitchDetector::latest (int count)
{
    const auto size = history.size();
    // Adding the size first keeps the unsigned subtraction from wrapping: position 10, size 100
    // and count 30 start at 80. The count must not exceed the size.
    auto read = (writePosition + size - (size_t) count) % size;

    for (int i = 0; i < count; ++i)
    {
        scratch[(size_t) i] = history[read];
        read = (read + 1) % size;
    }

    return scratch.data();
}

double PitchDetector::recentLevel (int count)
{
    const auto* samples = latest (count);
    auto sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += samples[i] * samples[i];
    return std::sqrt (sum / count);
}

PitchDetector::Partial PitchDetector::measure (double frequencyHz, double windowSeconds, double agreement)
{
    const auto length = (int) std::lround (windowSeconds * analysisRate);
    if (length > (int) stored || length < 2)
        return {};

    const auto refined = refiner.refine (latest (length), length, frequencyHz / analysisRate);
    const auto refinedHz = refined.frequency * analysisRate;
    const auto ratio = refinedHz / frequencyHz;

    // The negated form also refuses a NaN. An agreement of 1.2 accepts about 83.3 to 120 Hz for a
    // guess of 100 Hz.
    if (! (refined.amplitude > 0.0 && ratio < agreement && ratio > 1.0 / agreement))
        return {};

    return { true, refinedHz, refined.amplitude };
}

PitchDetector::Partial PitchDetector::measureCoarsely (double frequencyHz)
{
    // 100 Hz gets 60 ms, while 1000 Hz would get 6 ms and is raised to 20 ms. The lowest pitch
    // needs 218 ms, which just fits the history.
    return measure (frequencyHz, std::max (shortestCoarseWindowSeconds, periodsPerCoarseWindow / frequencyHz), coarseAgreement);
}

PitchDetector::Partial PitchDetector::lowestStrongPartial (double periodFrequencyHz)
{
    Partial candidates[harmonicsToTry];
    auto strongest = 0.0;

    for (int k = 0; k < harmonicsToTry; ++k)
    {
        candidates[k] = measureCoarsely ((k + 1) * periodFrequencyHz);
        strongest = std::max (strongest, candidates[k].amplitude);
    }

    // The candidates run upwards in frequency, so the first match is the lowest. With amplitudes
    // 0.02, 0.5 and 0.3 the bar is 0.05 and the second wins.
    for (const auto& candidate : candidates)
        if (candidate.found && candidate.amplitude >= strongPartialShare * strongest)
            return candidate;

    return {};
}

PitchDetector::Estimate PitchDetector::estimate()
{
    const auto needed = yin.samplesNeeded();
    if ((int) stored < needed || recentLevel (needed) < silenceRms)
        return {};

    const auto period = yin.analyse (latest (needed));
    if (! period.periodic)
        return {};

    // YIN may land on a multiple of the period (no partial there) or on half of it (the
    // fundamental is weak): the lowest strong partial near its guess is the fundamental.
    auto fundamental = lowestStrongPartial (analysisRate / period.periodSamples);
    if (! fundamental.found)
        return {};

    if (fundamental.frequencyHz / 2.0 >= lowestFrequencyHz)
    {
        const auto below = measureCoarsely (fundamental.frequencyHz / 2.0);
        if (below.found && below.amplitude >= strongPartialShare * fundamental.amplitude)
            fundamental = below;
    }

    const auto fine = measure (fundamental.frequencyHz, fineWindowSeconds, fineAgreement);
    if (! fine.found || fine.amplitude < fineAmplitudeShare * fundamental.amplitude)
        return {};

    return { true, fine.frequencyHz };
}

} // namespace amp_dsp
