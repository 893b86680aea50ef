/*
 * Measures a response's energy from its spectrum and turns the ratio to a reference into a gain.
 * stockEnergy averages bandEnergy over the stock responses to give that reference, and
 * matchingGain applies the same measure to another response, so FFT scaling common to both cancels
 * when their sizes agree.
 */
#include "framework/dsp/ImpulseLoudness.h"

#include "framework/dsp/ImpulseWavReader.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

namespace amp_dsp
{

namespace
{
    constexpr double lowestHz = 80.0;
    constexpr double highestHz = 6000.0;
    // Fine enough that the band's low octaves hold many bins even for a short response, so that
    // padding it, which only samples the same spectrum more finely, moves nothing.
    constexpr int smallestOrder = 16;

    double peakOf (const juce::AudioBuffer<float>& samples)
    {
        double peak = 0.0;
        for (int channel = 0; channel < samples.getNumChannels(); ++channel)
            for (int i = 0; i < samples.getNumSamples(); ++i)
                peak = juce::jmax (peak, std::abs ((double) samples.getSample (channel, i)));
        return peak;
    }
}

double ImpulseLoudness::bandEnergy (const ImpulseAudio& audio)
{
    const auto& samples = audio.samples;
    const auto length = samples.getNumSamples();
    const auto peak = peakOf (samples);

    if (length == 0 || samples.getNumChannels() == 0 || audio.sampleRate <= 0.0 || ! (peak > 0.0))
        return 0.0;

    // Padded to at least twice the length: 96000 samples need 192000 points, so order 18 (262144).
    auto order = smallestOrder;
    while ((1 << order) < 2 * length)
        ++order;

    const auto size = 1 << order;
    const auto binHz = audio.sampleRate / size;
    // Bin 0 is left out because the weight divides by k. At 48 kHz and order 16 a bin is about
    // 0.73 Hz wide, so the band runs from bin 110 to bin 8192.
    const auto firstBin = juce::jmax (1, (int) std::ceil (lowestHz / binHz));
    const auto lastBin = juce::jmin (size / 2, (int) std::floor (highestHz / binHz));

    if (lastBin < firstBin)
        return 0.0;

    juce::dsp::FFT fft (order);
    // The real-only transform works in place and needs room for twice its size in floats.
    std::vector<float> buffer ((size_t) size * 2);
    double weighted = 0.0;

    for (int channel = 0; channel < samples.getNumChannels(); ++channel)
    {
        std::fill (buffer.begin(), buffer.end(), 0.0f);
        for (int i = 0; i < length; ++i)
            buffer[(size_t) i] = (float) (samples.getSample (channel, i) / peak);

        fft.performRealOnlyForwardTransform (buffer.data(), true);

        for (int k = firstBin; k <= lastBin; ++k)
        {
            const auto re = (double) buffer[(size_t) (2 * k)];
            const auto im = (double) buffer[(size_t) (2 * k + 1)];
            // Bins 200 to 399 and 400 to 799 each have weights summing to about 0.69, though the
            // upper octave has twice the bins.
            weighted += (re * re + im * im) / k;  // equal weight per octave
        }
    }

    double weights = 0.0;
    for (int k = firstBin; k <= lastBin; ++k)
        weights += 1.0 / k;

    // Energy goes with the square of amplitude, so multiplying by the peak twice undoes the
    // scaling of the input.
    return weighted / (weights * samples.getNumChannels()) * peak * peak;
}

double ImpulseLoudness::stockEnergy (StockImpulseLookup stockImpulses)
{
    if (stockImpulses == nullptr)
        return 0.0;

    double sum = 0.0;
    int count = 0;
    const auto* first = stockImpulses (0).wavData;

    for (int index = 0; index == 0 || stockImpulses (index).wavData != first; ++index)
    {
        const auto stock = stockImpulses (index);
        ImpulseAudio audio;

        // A response that cannot be read ends the scan, and the mean covers those before it.
        if (stock.wavData == nullptr
            || ! ImpulseWavReader::readStream (std::make_unique<juce::MemoryInputStream> (stock.wavData, (size_t) stock.wavSize, false), audio))
            break;

        sum += bandEnergy (audio);
        ++count;
    }

    return count > 0 ? sum / count : 0.0;
}

std::optional<double> ImpulseLoudness::matchingGain (const ImpulseAudio& audio, double referenceEnergy)
{
    const auto energy = bandEnergy (audio);
    if (! (energy > 0.0) || ! (referenceEnergy > 0.0))
        return std::nullopt;

    // The root turns an energy ratio into an amplitude gain: a quarter of the reference energy
    // needs a gain of 2.
    const auto gain = std::sqrt (referenceEnergy / energy);
    // The limit of 60 dB is a gain of 1000, so energy below a millionth of the reference gets
    // none.
    if (gain > juce::Decibels::decibelsToGain (largestGainDecibels, -1000.0))
        return std::nullopt;

    return gain;
}

} // namespace amp_dsp
