/*
 * Holds the three built-in cabinet responses to measured figures. The table of facts drives the
 * tests: one set checks lookup, fallback and the raw WAV header, another decodes each image with
 * JUCE and measures onset, energy, decay and magnitude, and the last plays a unit impulse through
 * a DualIRLoader to see what reaches the convolver. The measuring helpers take plain sample
 * vectors and rely on the caller having checked the length first. A changed cabinet image
 * therefore needs its row of facts changed with it.
 */
#include "product/cabinets/StockCabinet.h"

#include "framework/dsp/DualIRLoader.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <iostream>
#include <memory>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
// A response of 2048 samples holds 42 whole windows (0 to 41, up to sample 2015); the last 32
// samples fall in no window.
constexpr int windowLength = 48; // 1 ms

constexpr double tabledFrequencies[] { 20, 32, 50, 80, 101, 127, 202, 320, 508, 806, 1016, 1613, 2032, 2560,
                                       3225, 4064, 5120, 6451, 8127, 10240, 12902, 16255, 20480 };

// One row per cabinet. The tests take the index from the row itself, not from its place in the
// array.
struct CabinetFacts
{
    int index;
    const char* choiceText;
    // Position of the largest absolute sample, counted from 0; the sample there must be positive.
    int peakIndex;
    double peak;
    // How many samples from the start it takes to gather 99% of the energy, met within 5%: 154
    // accepts 147 to 161.
    int energy99Samples;
    // The first millisecond from which the windows stay below -70 dB. The one before must still
    // reach -70 dB, so the figure can be neither too early nor too late.
    int quietFromMs;
    // Entry k belongs to tabledFrequencies[k], so both arrays must keep the same 23 places. For
    // the first cabinet entry 0 says -43.8 dB at 20 Hz.
    double magnitudeDb[23];
};

const CabinetFacts cabinets[] {
    { 0, "1x12 Open Ceramic", 8, 0.32, 154, 18,
      { -43.8, -27.4, -12.6, -1.7, 2.6, 2.7, -0.5, -3.0, 1.4, 0.1, -3.4, 0.1, 5.0, 4.7, 5.3, 3.7, -3.1, -4.9, -11.5, -21.0, -33.0, -49.4, -79.5 } },
    { 1, "1x12 Open Alnico", 8, 0.30, 137, 16,
      { -47.1, -31.3, -16.2, -4.9, -0.8, 2.0, -0.2, -3.0, -0.9, 2.1, -0.5, 3.6, 4.7, 4.3, 4.6, 2.9, -4.7, -8.3, -15.0, -24.6, -36.9, -53.3, -83.2 } },
    { 2, "4x12 Closed Heavy", 10, 0.29, 303, 34,
      { -37.4, -22.8, -8.1, 3.1, 6.4, 3.2, -2.8, -0.8, 0.5, -2.5, -2.0, 1.4, 5.2, 5.8, 4.3, 2.7, -3.5, -7.2, -18.0, -32.4, -50.6, -75.3, -117.0 } },
};

// A failed opening leaves the defaults, so opened tells a bad header from samples that could not
// be read.
struct Decoded
{
    bool opened = false;
    unsigned int channels = 0, bitsPerSample = 0;
    double sampleRate = 0.0;
    juce::int64 length = 0;
    std::vector<double> samples; // empty when the read failed
};

Decoded decode (int index)
{
    const auto cabinet = amp_dsp::stockCabinet (index);
    juce::WavAudioFormat wav;
    // The stream reads the image in place (false: no copy). The reader owns the stream, and the
    // final true deletes it when no reader can be made, so nothing leaks on either path.
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::MemoryInputStream (cabinet.wavData, (size_t) cabinet.wavSize, false), true));

    Decoded result;
    if (reader == nullptr)
        return result;

    result = { true, reader->numChannels, reader->bitsPerSample, reader->sampleRate, reader->lengthInSamples, {} };
    juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
    // Only the first channel is read and kept. A failed read leaves samples empty, which the
    // length checks in the tests turn into a failure.
    if (reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, false))
        result.samples.assign (buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples());
    return result;
}

// One bin of a Fourier sum at a freely chosen frequency, without normalisation, so 0 dB means that
// a sine of that frequency passes at unchanged level. An empty or silent response gives minus
// infinity.
double magnitudeDb (const std::vector<double>& x, double frequency)
{
    std::complex<double> sum;
    for (size_t n = 0; n < x.size(); ++n)
        sum += x[n] * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * frequency * (double) n / rate);
    return 20.0 * std::log10 (std::abs (sum));
}

// Mean power of one millisecond. The caller must keep (ms + 1) * 48 within the vector, since the
// index is not checked: for 2048 samples ms may be at most 41.
double windowLevelDb (const std::vector<double>& x, int ms)
{
    auto sum = 0.0;
    for (int n = ms * windowLength; n < (ms + 1) * windowLength; ++n)
        sum += x[(size_t) n] * x[(size_t) n];
    return 10.0 * std::log10 (sum / windowLength);
}

TEST (StockCabinet, LooksUpThreeCabinetsAndFallsBackToTheFirst)
{
    for (const auto& facts : cabinets)
    {
        const auto cabinet = amp_dsp::stockCabinet (facts.index);
        EXPECT_EQ (cabinet.index, facts.index);
        EXPECT_STREQ (cabinet.choiceText, facts.choiceText);
        EXPECT_EQ (cabinet.wavSize, 6188);
        EXPECT_NE (cabinet.wavData, nullptr);
    }

    // Just past the end, below zero and far beyond: the index is neither wrapped nor clamped to
    // the nearest end, as 3 and 1000 would then not give cabinet 0 (3 would by wrapping, 1000
    // would by neither).
    for (const int outOfRange : { 3, -1, 1000 })
    {
        const auto cabinet = amp_dsp::stockCabinet (outOfRange);
        EXPECT_EQ (cabinet.index, 0) << outOfRange;
        EXPECT_STREQ (cabinet.choiceText, "1x12 Open Ceramic") << outOfRange;
    }
}

TEST (StockCabinet, GivesTheLoaderTheSameNamesAndData)
{
    // The out-of-range 3 and -1 are included so that both lookups fall back alike; the data
    // pointers must be equal, not just the bytes behind them.
    for (const int index : { 0, 1, 2, 3, -1 })
    {
        const auto cabinet = amp_dsp::stockCabinet (index);
        const auto impulse = amp_dsp::stockCabinetImpulse (index);
        EXPECT_STREQ (impulse.name, cabinet.choiceText) << index;
        EXPECT_EQ (impulse.wavData, static_cast<const void*> (cabinet.wavData)) << index;
        EXPECT_EQ (impulse.wavSize, cabinet.wavSize) << index;
    }
}

TEST (StockCabinet, EachImageIsACanonicalMono24BitWavHeader)
{
    // RIFF, size 6180, WAVE, fmt chunk of 16: PCM, 1 channel, 48000 Hz, 144000 bytes/s, align 3,
    // 24 bits, data chunk of 6144 bytes.
    const unsigned char expected[44] { 'R', 'I', 'F', 'F', 0x24, 0x18, 0, 0, 'W', 'A', 'V', 'E',
                                       'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
                                       0x80, 0xbb, 0, 0, 0x80, 0x32, 0x02, 0, 3, 0, 24, 0,
                                       'd', 'a', 't', 'a', 0, 0x18, 0, 0 };

    for (const auto& facts : cabinets)
        EXPECT_EQ (std::memcmp (amp_dsp::stockCabinet (facts.index).wavData, expected, sizeof (expected)), 0) << facts.choiceText;
}

TEST (StockCabinet, ReadsBackThroughJuceAsOneChannelOf2048FramesAt48kHz)
{
    for (const auto& facts : cabinets)
    {
        const auto decoded = decode (facts.index);
        ASSERT_TRUE (decoded.opened) << facts.choiceText;
        EXPECT_EQ (decoded.channels, 1u);
        EXPECT_EQ (decoded.sampleRate, 48000.0);
        EXPECT_EQ (decoded.bitsPerSample, 24u);
        EXPECT_EQ (decoded.length, 2048);
        EXPECT_EQ (decoded.samples.size(), 2048u) << facts.choiceText << ": the read failed";
    }
}

TEST (StockCabinet, ResponsesHaveTheStatedOnsetPeakEnergyAndDecay)
{
    for (const auto& facts : cabinets)
    {
        SCOPED_TRACE (facts.choiceText);
        const auto x = decode (facts.index).samples;
        ASSERT_EQ (x.size(), 2048u);

        // The response starts with four practically silent samples, and the rise to the peak is
        // checked from sample 4 on.
        for (int n = 0; n < 4; ++n)
            EXPECT_LT (std::abs (x[(size_t) n]), 1.0e-5) << "sample " << n;

        size_t crest = 0;
        // The strict comparison keeps the first of several equally large samples.
        for (size_t n = 0; n < x.size(); ++n)
            if (std::abs (x[n]) > std::abs (x[crest]))
                crest = n;
        EXPECT_EQ ((int) crest, facts.peakIndex);
        EXPECT_GT (x[crest], 0.0);
        EXPECT_NEAR (x[crest], facts.peak, 0.01);
        // Each sample must lie below the next one up to the peak: with the peak at 8 the pairs are
        // 4-5, 5-6, 6-7 and 7-8.
        for (int n = 4; n < facts.peakIndex; ++n)
            EXPECT_LT (x[(size_t) n], x[(size_t) n + 1]) << "the onset rises at sample " << n;

        auto energy = 0.0, sum = 0.0;
        for (const auto v : x)
        {
            energy += v * v;
            sum += v;
        }
        // The cabinets share one root of summed squares, 0.65, so switching between them does not
        // change the energy of the response. The sum of the samples is the gain at 0 Hz and must
        // vanish.
        EXPECT_NEAR (std::sqrt (energy), 0.65, 1.0e-3);
        EXPECT_LT (std::abs (sum), 1.0e-5);

        auto cumulative = 0.0;
        int energy99 = 0;
        // Ends within the vector: the same squares are added in the same order as for energy, so
        // the total is reached at the last sample at the latest.
        while (cumulative < 0.99 * energy)
            cumulative += x[(size_t) energy99] * x[(size_t) energy99], ++energy99;
        EXPECT_NEAR (energy99, facts.energy99Samples, 0.05 * facts.energy99Samples);

        EXPECT_GE (windowLevelDb (x, facts.quietFromMs - 1), -70.0) << "still audible in the millisecond before";
        for (int ms = facts.quietFromMs; ms < 2048 / windowLength; ++ms)
            EXPECT_LT (windowLevelDb (x, ms), -70.0) << "window at " << ms << " ms";

        EXPECT_NE (x.back(), 0.0) << "the tail runs to the last sample";
        EXPECT_LT (windowLevelDb (x, 2048 / windowLength - 1), -70.0);

        std::cout << "  " << facts.choiceText << ": peak " << x[crest] << " at " << crest << ", energy " << std::sqrt (energy)
                  << ", sum " << sum << ", 99% in " << energy99 << " samples\n";
    }
}

TEST (StockCabinet, MagnitudesFollowTheThirdOctaveTable)
{
    for (const auto& facts : cabinets)
    {
        SCOPED_TRACE (facts.choiceText);
        const auto x = decode (facts.index).samples;
        ASSERT_EQ (x.size(), 2048u);

        auto worst = 0.0, worstFrequency = 0.0;
        for (size_t k = 0; k < std::size (tabledFrequencies); ++k)
        {
            const auto measured = magnitudeDb (x, tabledFrequencies[k]);
            const auto stated = facts.magnitudeDb[k];
            const auto deviation = measured - stated;

            // Figures down to -50 dB must be met within 1 dB. Below that, 3 dB is enough, or any
            // level under -80 dB: for the stated -117.0 a measured -95 passes.
            if (stated >= -50.0)
            {
                EXPECT_LE (std::abs (deviation), 1.0) << tabledFrequencies[k] << " Hz: " << measured << " dB";
                // Compares sizes but stores the signed deviation, so the printout shows whether
                // the response is too loud or too quiet.
                if (std::abs (deviation) > std::abs (worst))
                    worst = deviation, worstFrequency = tabledFrequencies[k];
            }
            else
            {
                EXPECT_TRUE (std::abs (deviation) <= 3.0 || measured < -80.0) << tabledFrequencies[k] << " Hz: " << measured << " dB";
            }
        }

        std::cout << "  " << facts.choiceText << ": worst magnitude deviation " << worst << " dB at " << worstFrequency << " Hz\n";
    }
}
/** The slot-A response of a loader playing the cabinet at the given device rate. */
std::vector<float> loadedResponse (int index, double deviceRate, int length)
{
    amp_dsp::DualIRLoader loader (amp_dsp::stockCabinetImpulse);
    loader.setStock (amp_dsp::DualIRLoader::A, index);
    // The output is compared with slot A's response alone, so the blend has to stay at its A end.
    loader.setBlend (0.0f);
    loader.prepare ({ deviceRate, 512, 1 });
    // The impulse below is sent only once, so the response must be in place before the first block
    // is processed.
    EXPECT_TRUE (loader.waitUntilLoaded (60000));
    // The reported rate is that of the stored response, not of the device: it stays 48000 at a
    // device rate of 44100 too.
    EXPECT_EQ (loader.getIrSampleRate (amp_dsp::DualIRLoader::A), 48000);
    EXPECT_EQ (loader.getSourceName (amp_dsp::DualIRLoader::A), amp_dsp::stockCabinet (index).choiceText);

    juce::AudioBuffer<float> buffer (1, length);
    buffer.clear();
    // A single sample of 1 makes the output the impulse response itself.
    buffer.setSample (0, 0, 1.0f);
    for (int start = 0; start < length; start += 512)
    {
        juce::dsp::AudioBlock<float> block (buffer);
        auto sub = block.getSubBlock ((size_t) start, (size_t) juce::jmin (512, length - start));
        loader.process (sub);
    }
    return { buffer.getReadPointer (0), buffer.getReadPointer (0) + length };
}

// At 44.1 kHz the length is 2048 * 44100 / 48000 = 1881.6, rounded up to 1882 samples.
TEST (StockCabinet, ReachesTheConvolverAsStoredAt48kHzAndAs1882SamplesAt44k1)
{
    for (const auto& facts : cabinets)
    {
        SCOPED_TRACE (facts.choiceText);
        const auto stored = decode (facts.index).samples;
        ASSERT_EQ (stored.size(), 2048u);

        const auto at48k = loadedResponse (facts.index, 48000.0, 4096);
        auto worst = 0.0;
        // Past the 2048 stored samples the output is compared with silence, so a longer tail
        // counts as a deviation as well.
        for (size_t n = 0; n < at48k.size(); ++n)
            worst = juce::jmax (worst, std::abs (at48k[n] - (n < stored.size() ? stored[n] : 0.0)));
        EXPECT_LT (worst, 1.0e-6) << "sample for sample as stored";

        const auto at44k1 = loadedResponse (facts.index, 44100.0, 4096);
        auto end = 0.0f, beyond = 0.0f;
        // Something must still sound in the last 32 converted samples; otherwise a response cut
        // short would pass the silence check that follows.
        for (size_t n = 1850; n < 1882; ++n)
            end = juce::jmax (end, std::abs (at44k1[n]));
        for (size_t n = 1882; n < at44k1.size(); ++n)
            beyond = juce::jmax (beyond, std::abs (at44k1[n]));
        EXPECT_GT (end, 1.0e-6f);
        EXPECT_LT (beyond, 1.0e-8f) << "the converted response ends at sample 1881";
        std::cout << "  " << facts.choiceText << ": 48 kHz deviation " << worst << ", 44.1 kHz end " << end << " / beyond " << beyond << "\n";
    }
}
} // namespace
