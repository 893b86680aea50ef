/*
 * Checks DualIRLoader from outside: what it plays, what it reports and how its loads behave in
 * time. A typical test sends requests with setStock, loadFile or restoreFile, calls prepare,
 * blocks in waitUntilLoaded until the worker is done, and then plays the part of the audio thread
 * through render. Feeding an impulse makes the output the loaded response, which deviationFromMix
 * compares with the known samples. A finished load is installed but not yet playing; the loader
 * takes it over while processing, so tests call settle where a crossfade has to end before they
 * measure.
 */
#include "framework/dsp/DualIRLoader.h"

#include "tests/support/LevelMatching.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestWavFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

namespace
{
using amp_dsp::DualIRLoader;
using Notice = amp_dsp::DualIRLoader::Notice;
using test_support::TestWavFiles;

// Generous: the sanitizer build runs the worker many times slower.
constexpr int loadTimeoutMs = 60000;
constexpr double pi = juce::MathConstants<double>::pi;

//==============================================================================
// Three distinct 2048-sample responses at 48 kHz, served to the loader as its stock cabinets in
// 32-bit float WAV images, so that what the loader reads is exactly what the test knows.
juce::AudioBuffer<float> makeResponse (int seed, double decaySamples, int length = 2048)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> response (1, length);
    // The first sample lies between 0.2 and 1.0, a clear onset; those after it are noise within
    // 0.4 under a decaying envelope. With a decay of 700 the envelope at sample 2047 is still
    // about 0.05, so a response cut short would show in a comparison.
    for (int n = 0; n < length; ++n)
        response.setSample (0, n, (n == 0 ? 0.6f : 0.0f) + 0.4f * (random.nextFloat() * 2.0f - 1.0f) * (float) std::exp (-n / decaySamples));
    return response;
}

juce::MemoryBlock wavImage (const juce::AudioBuffer<float>& audio, double rate)
{
    juce::MemoryBlock image;
    {
        // The writer owns the stream, and both finish their work when destroyed: the writer
        // completes the header and the stream trims the block to the bytes written. The inner
        // scope makes that happen before image is returned.
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::MemoryOutputStream (image, false), rate, (unsigned int) audio.getNumChannels(), 32, {}, 0));
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }
    return image;
}

struct TestStock
{
    const char* name;
    juce::AudioBuffer<float> response;
    juce::MemoryBlock image;
};

TestStock makeStock (const char* name, int seed, double decaySamples)
{
    auto response = makeResponse (seed, decaySamples);
    // The image has to be made before the return statement moves the samples out of response.
    auto image = wavImage (response, 48000.0);
    return { name, std::move (response), std::move (image) };
}

const TestStock& testStock (int index)
{
    // Built at the first call and kept until the program ends, so the references and data pointers
    // handed out stay valid while a worker thread reads them. An index outside 0 to 2 gives the
    // first entry: 7 yields Test Zero.
    static const TestStock stock[] { makeStock ("Test Zero", 1, 700.0), makeStock ("Test One", 2, 900.0),
                                     makeStock ("Test Two", 3, 500.0) };
    return stock[index >= 0 && index < 3 ? index : 0];
}

amp_dsp::StockImpulse testStockImpulse (int index)
{
    const auto& s = testStock (index);
    return { s.name, s.image.getData(), (int) s.image.getSize() };
}

const juce::AudioBuffer<float>& responseOf (int index)
{
    return testStock (index).response;
}

//==============================================================================
void prepare (DualIRLoader& loader, double rate, int blockSize = 512, int channels = 2)
{
    // The spec takes rate, largest block and channels in that order. The default of 512 equals the
    // default block of render, so tests that leave both alone stay within the prepared size.
    loader.prepare ({ rate, (juce::uint32) blockSize, (juce::uint32) channels });
}

/** Runs the input through the loader in blocks of blockSize and returns the output. */
juce::AudioBuffer<float> render (DualIRLoader& loader, const juce::AudioBuffer<float>& input, int blockSize = 512)
{
    juce::AudioBuffer<float> output (input);
    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        juce::dsp::AudioBlock<float> block (output);
        // The last block may be shorter: 1000 samples run as 512 and 488. The loader works in
        // place on the copy, so the caller's input stays as it was for comparison.
        auto sub = block.getSubBlock ((size_t) start, (size_t) juce::jmin (blockSize, output.getNumSamples() - start));
        loader.process (sub);
    }
    return output;
}

juce::AudioBuffer<float> impulse (int channels, int length)
{
    // A single 1 at sample 0 makes the output of a linear filter equal to its response, sample for
    // sample, with no shift to allow for.
    juce::AudioBuffer<float> buffer (channels, length);
    buffer.clear();
    for (int c = 0; c < channels; ++c)
        buffer.setSample (c, 0, 1.0f);
    return buffer;
}

juce::AudioBuffer<float> noise (int channels, int length, int seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (channels, length);
    // One generator runs on from channel to channel, so the channels carry different noise, while
    // the fixed seed repeats it in each run.
    for (int c = 0; c < channels; ++c)
        for (int n = 0; n < length; ++n)
            buffer.setSample (c, n, random.nextFloat() * 2.0f - 1.0f);
    return buffer;
}

juce::AudioBuffer<float> silence (int channels, int length)
{
    juce::AudioBuffer<float> buffer (channels, length);
    buffer.clear();
    return buffer;
}

/** Slot A on test stock 0 and slot B on test stock 1 at the blend, prepared at the rate; true once
    both are loaded. */
bool loadStocksZeroAndOne (DualIRLoader& loader, float blend, double rate = 48000.0)
{
    // The blend is set before prepare so that it applies from the first sample; changed later it
    // would glide for 20 ms and spoil comparisons that start at sample 0.
    loader.setStock (DualIRLoader::A, 0);
    loader.setStock (DualIRLoader::B, 1);
    loader.setBlend (blend);
    prepare (loader, rate);
    return loader.waitUntilLoaded (loadTimeoutMs);
}

/** Lets the audio side take whatever the worker has installed and finish any crossfade. */
void settle (DualIRLoader& loader, int channels = 2)
{
    // 4096 samples are about 85 ms at 48 kHz, well past the 960 samples of a 20 ms fade. They are
    // also twice the length of a stock response, so the tail of earlier input has died away by the
    // end.
    render (loader, silence (channels, 4096));
}

/** Direct convolution in double precision. */
std::vector<double> convolve (const float* x, int length, const juce::AudioBuffer<float>& response, int channel = 0)
{
    std::vector<double> y ((size_t) length, 0.0);
    // A mono response serves both channels: asking for channel 1 of a one-channel buffer reads
    // channel 0.
    const auto* h = response.getReadPointer (juce::jmin (channel, response.getNumChannels() - 1));
    // Input before sample 0 counts as silence: y[2] is h[0]x[2] + h[1]x[1] + h[2]x[0]. A loader
    // compared with this must have been fed silence first, or its history would show as a
    // difference.
    for (int n = 0; n < length; ++n)
        for (int k = 0; k <= n && k < response.getNumSamples(); ++k)
            y[(size_t) n] += (double) h[k] * x[n - k];
    return y;
}

/** Largest difference between channel c of the output and a*responseA + b*responseB (as far as
    each reaches, zero beyond). */
double deviationFromMix (const juce::AudioBuffer<float>& output, int c, double a, const juce::AudioBuffer<float>& responseA,
                         double b, const juce::AudioBuffer<float>& responseB)
{
    // A 2048-sample response compared over 4096 samples also demands silence in the second half.
    // An empty buffer serves for a slot with no share, which is why tests pass none with a weight
    // of 0. Both responses are read from channel 0, whichever output channel is compared.
    auto worst = 0.0;
    for (int n = 0; n < output.getNumSamples(); ++n)
    {
        const auto fromA = n < responseA.getNumSamples() ? responseA.getSample (0, n) : 0.0f;
        const auto fromB = n < responseB.getNumSamples() ? responseB.getSample (0, n) : 0.0f;
        worst = juce::jmax (worst, std::abs (output.getSample (c, n) - (a * fromA + b * fromB)));
    }
    return worst;
}

std::complex<double> spectrumAt (const float* x, int length, double frequency, double rate)
{
    // One unnormalised Fourier sum at a frequency in hertz. With x taken as an impulse response,
    // its magnitude is the filter's gain at that frequency, which makes responses at different
    // rates comparable.
    std::complex<double> sum;
    for (int n = 0; n < length; ++n)
        sum += (double) x[n] * std::polar (1.0, -2.0 * pi * frequency * n / rate);
    return sum;
}

struct TempFolder
{
    // holder supplies a unique name, from which folder is initialised, so it has to be declared
    // first. The destructor removes the folder with its contents before the members go.
    juce::TemporaryFile holder;
    juce::File folder = holder.getFile();
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
    juce::File file (const char* name) const { return folder.getChildFile (name); }
};

juce::MemoryBlock canonicalWav (int channels, juce::uint32 rate, int bits, juce::uint32 claimedDataBytes, size_t presentDataBytes)
{
    // Writes a 44-byte PCM header field by field. The claimed size goes into the header and the
    // present size decides how many bytes follow, so the two can disagree. Mono at 24 bits gives a
    // block of 3 bytes, and at 48000 Hz 144000 bytes a second.
    juce::MemoryOutputStream out;
    const auto blockAlign = channels * bits / 8;
    out.write ("RIFF", 4);
    // The RIFF size counts what follows it: 36 bytes of header and the data. For 300 data bytes
    // that is 336.
    out.writeInt ((int) (36 + claimedDataBytes));
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (1);
    out.writeShort ((short) channels);
    out.writeInt ((int) rate);
    out.writeInt ((int) (rate * (juce::uint32) blockAlign));
    out.writeShort ((short) blockAlign);
    out.writeShort ((short) bits);
    out.write ("data", 4);
    out.writeInt ((int) claimedDataBytes);
    // Scattered nonzero bytes keep the data from being silent, so that silence is no reason to
    // refuse the file.
    for (size_t i = 0; i < presentDataBytes; ++i)
        out.writeByte ((char) (i % 7 == 0 ? 0x40 : 0));
    return out.getMemoryBlock();
}

//==============================================================================
TEST (DualIRLoader, NamesAndPathsFollowTheRequestsAtOnce)
{
    // The loader is not prepared anywhere in this test, so what it reports comes from the requests
    // and not from a finished load. Before a first request it answers with a loading text and a
    // rate of 48000.
    DualIRLoader loader (testStockImpulse);
    EXPECT_EQ (loader.getSourceName (DualIRLoader::A), "Loading...");
    EXPECT_EQ (loader.getIrSampleRate (DualIRLoader::A), 48000);

    loader.setStock (DualIRLoader::A, 1);
    loader.setStock (DualIRLoader::B, 7);
    EXPECT_EQ (loader.getSourceName (DualIRLoader::A), "Test One");
    EXPECT_EQ (loader.getSourceName (DualIRLoader::B), "Test Zero") << "an index out of range names the first cabinet";
    EXPECT_EQ (loader.getFilePath (DualIRLoader::A), "");

    TempFolder temp;
    const auto file = temp.file ("my cab.wav");
    ASSERT_TRUE (TestWavFiles::write (file, responseOf (2), 48000.0, 32));
    // The file has to exist by now, because loadFile ignores a path that is no file. Choosing a
    // stock cabinet afterwards clears the path again.
    loader.loadFile (DualIRLoader::B, file);
    EXPECT_EQ (loader.getSourceName (DualIRLoader::B), "my cab.wav");
    EXPECT_EQ (loader.getFilePath (DualIRLoader::B), file.getFullPathName());

    loader.setStock (DualIRLoader::B, 2);
    EXPECT_EQ (loader.getSourceName (DualIRLoader::B), "Test Two");
    EXPECT_EQ (loader.getFilePath (DualIRLoader::B), "");
}

TEST (DualIRLoader, ReadsA96kHzStereoFileAsTwoMeanFreeSecondsBandLimitedToTheDeviceRate)
{
    // Five seconds at 96 kHz: channel 0 a 6 kHz tone on a DC offset, channel 1 a 1 kHz tone
    // plus one at 30 kHz, which 48 kHz cannot carry and must not alias to 18 kHz.
    constexpr double fileRate = 96000.0;
    // Five seconds are more than the two that are used, so the cut shows: 192000 samples at 96 kHz
    // become 96000 at 48 kHz. The tones complete whole cycles in two seconds, 12000 for 6 kHz, so
    // the offset and the other tone add next to nothing to the sums of spectrumAt.
    juce::AudioBuffer<float> file (2, 5 * 96000);
    for (int n = 0; n < file.getNumSamples(); ++n)
    {
        file.setSample (0, n, (float) (0.2 + 0.5 * std::sin (2.0 * pi * 6000.0 * n / fileRate)));
        file.setSample (1, n, (float) (0.1 * std::sin (2.0 * pi * 1000.0 * n / fileRate) + 0.5 * std::sin (2.0 * pi * 30000.0 * n / fileRate)));
    }
    TempFolder temp;
    const auto path = temp.file ("room96k.wav");
    ASSERT_TRUE (TestWavFiles::write (path, file, fileRate, 32));

    DualIRLoader loader (testStockImpulse);
    loader.loadFile (DualIRLoader::A, path);
    prepare (loader, 48000.0);
    ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));
    EXPECT_EQ (loader.getIrSampleRate (DualIRLoader::A), 96000);
    EXPECT_EQ (loader.getSourceName (DualIRLoader::A), "room96k.wav");

    // Renders 4000 samples past the expected end, so a response that is too long would be noticed
    // as well as one that is too short.
    const auto response = render (loader, impulse (2, 100000));

    for (int c = 0; c < 2; ++c)
    {
        SCOPED_TRACE (c);
        const auto* y = response.getReadPointer (c);
        auto tail = 0.0f;
        for (int n = 96000; n < 100000; ++n)
            tail = juce::jmax (tail, std::abs (y[n]));
        EXPECT_LT (tail, 1.0e-5f) << "the response is 96000 samples long";
        // The last two samples are added because a tone can cross zero at one of them; a response
        // that ended early would leave both near zero.
        EXPECT_GT (std::abs (y[95999]) + std::abs (y[95998]), 1.0e-3f);

        auto sum = 0.0;
        // Channel 0 was written with an offset of 0.2, which has to be gone.
        for (int n = 0; n < 96000; ++n)
            sum += y[n];
        EXPECT_LT (std::abs (sum / 96000.0), 1.0e-4) << "mean-free";
    }

    // In band, the response at each physical frequency is the file's over its first two seconds,
    // brought to the stock level.
    juce::AudioBuffer<float> firstTwoSeconds (2, 192000);
    for (int c = 0; c < 2; ++c)
        firstTwoSeconds.copyFrom (c, 0, file, c, 0, 192000);
    // The loader has stock cabinets here, so it brings the file to their level; the same gain is
    // worked out for the two seconds that are used and divided out below.
    const auto gain = test_support::levelMatchingGain (firstTwoSeconds, fileRate, testStockImpulse);
    const auto inBand = [&] (int c, double frequency)
    {
        // Equal sums mean equal filter gain. The file's sum runs over 192000 samples and the
        // response's over 96000, so the converted samples have to be about twice as large, apart
        // from the level gain, for the ratio to be 1.
        return std::abs (spectrumAt (response.getReadPointer (c), 96000, frequency, 48000.0))
             / (gain * std::abs (spectrumAt (file.getReadPointer (c), 192000, frequency, fileRate)));
    };
    EXPECT_NEAR (inBand (0, 6000.0), 1.0, 0.01);
    EXPECT_NEAR (inBand (1, 1000.0), 1.0, 0.01);

    // Folding mirrors 30 kHz about 24 kHz, so a leak is measured at 18 kHz and set against the
    // original tone.
    const auto alias = std::abs (spectrumAt (response.getReadPointer (1), 96000, 18000.0, 48000.0));
    const auto original = std::abs (spectrumAt (file.getReadPointer (1), 192000, 30000.0, fileRate));
    EXPECT_LT (alias / original, 1.0e-3) << "content above the new Nyquist frequency is removed";
}

TEST (DualIRLoader, UsesAFileWithinHalfAHertzOfTheDeviceRateAsRead)
{
    struct Case { double fileRate, deviceRate; };
    // Both pairs differ by 0.4 Hz. A conversion would resample the file and remove its mean, so
    // samples that come out unchanged prove that neither happened.
    for (const auto& c : { Case { 48000.0, 48000.4 }, Case { 44100.0, 44099.6 } })
    {
        SCOPED_TRACE (c.deviceRate);
        auto file = makeResponse (7, 60.0, 300);
        for (int n = 0; n < file.getNumSamples(); ++n)
            file.setSample (0, n, file.getSample (0, n) + 0.05f); // a DC offset survives: no conversion

        TempFolder temp;
        const auto path = temp.file ("near.wav");
        ASSERT_TRUE (TestWavFiles::write (path, file, c.fileRate, 32));

        // Without stock cabinets there is no level to match, so the file is expected at its own
        // level, with a gain of 1.
        DualIRLoader loader;
        loader.loadFile (DualIRLoader::A, path);
        prepare (loader, c.deviceRate);
        ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));

        const auto response = render (loader, impulse (2, 1024));
        const juce::AudioBuffer<float> none;
        EXPECT_LT (deviationFromMix (response, 0, 1.0, file, 0.0, none), 1.0e-5);
        EXPECT_LT (deviationFromMix (response, 1, 1.0, file, 0.0, none), 1.0e-5);
    }
}

TEST (DualIRLoader, UsesTheFirstTwoChannelsOfAWideFileAndGivesAMonoFileToBothChannels)
{
    const juce::AudioBuffer<float> none;
    juce::AudioBuffer<float> wide (3, 64);
    wide.clear();
    // Each channel has its pulse at a place of its own, so a mix-up gives itself away: the 0.9 at
    // sample 5 must not turn up in either output.
    wide.setSample (0, 0, 0.5f);
    wide.setSample (1, 3, 0.25f);
    wide.setSample (2, 5, 0.9f);
    juce::AudioBuffer<float> left (1, 64), right (1, 64);
    left.copyFrom (0, 0, wide, 0, 0, 64);
    right.copyFrom (0, 0, wide, 1, 0, 64);
    const auto mono = makeResponse (9, 20.0, 64);

    TempFolder temp;
    ASSERT_TRUE (TestWavFiles::write (temp.file ("wide.wav"), wide, 48000.0, 32));
    ASSERT_TRUE (TestWavFiles::write (temp.file ("mono.wav"), mono, 48000.0, 32));

    DualIRLoader loader;
    loader.loadFile (DualIRLoader::A, temp.file ("wide.wav"));
    loader.loadFile (DualIRLoader::B, temp.file ("mono.wav"));
    loader.setBlend (0.0f);
    prepare (loader, 48000.0);
    ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));

    // At blend 0 slot A is heard alone, and its first two file channels go to the two outputs in
    // order.
    auto response = render (loader, impulse (2, 256));
    EXPECT_LT (deviationFromMix (response, 0, 1.0, left, 0.0, none), 1.0e-6);
    EXPECT_LT (deviationFromMix (response, 1, 1.0, right, 0.0, none), 1.0e-6);

    loader.setBlend (1.0f);
    render (loader, silence (2, 2048)); // the blend glides over 20 ms; let it arrive
    response = render (loader, impulse (2, 256));
    EXPECT_LT (deviationFromMix (response, 0, 0.0, none, 1.0, mono), 1.0e-6);
    EXPECT_LT (deviationFromMix (response, 1, 0.0, none, 1.0, mono), 1.0e-6);
}

TEST (DualIRLoader, BlendsTheSlotsAndInvertsSlotB)
{
    struct Case { float blend; bool invert; double a, b; };
    // The weights are 1 - blend for slot A and blend for slot B, the latter negated when inverted:
    // 0.25 gives 0.75 and 0.25, and 0.5 inverted gives 0.5 and -0.5. Inversion leaves slot A as it
    // is.
    const Case cases[] { { 0.0f, false, 1.0, 0.0 }, { 1.0f, false, 0.0, 1.0 }, { 0.5f, false, 0.5, 0.5 },
                         { 1.0f, true, 0.0, -1.0 }, { 0.5f, true, 0.5, -0.5 }, { 0.25f, false, 0.75, 0.25 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "blend " << c.blend << (c.invert ? ", inverted" : ""));
        DualIRLoader loader (testStockImpulse);
        loader.setPhaseInvert (c.invert);
        ASSERT_TRUE (loadStocksZeroAndOne (loader, c.blend));

        const auto response = render (loader, impulse (2, 4096));
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_LT (deviationFromMix (response, channel, c.a, responseOf (0), c.b, responseOf (1)), 1.0e-5);
    }
}

TEST (DualIRLoader, ASlotHeardAgainPlaysTheTailOfWhatCameInWhileItWasNot)
{
    // A stockBWhileUnheard of -1 leaves slot B on test stock 1. The a and b are the weights
    // expected once the knobs have moved.
    struct Case { const char* name; float blendBefore; bool bypassBefore; int stockBWhileUnheard; float blendAfter; double a, b; };
    const Case cases[] { { "slot B after blend 0", 0.0f, false, -1, 1.0f, 0.0, 1.0 },
                         { "slot A after blend 1", 1.0f, false, -1, 0.0f, 1.0, 0.0 },
                         { "both after bypass", 0.5f, true, -1, 0.5f, 0.5, 0.5 },
                         { "slot B crossfading while unheard", 0.0f, false, 2, 1.0f, 0.0, 1.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DualIRLoader loader (testStockImpulse);
        loader.setBypass (c.bypassBefore);
        ASSERT_TRUE (loadStocksZeroAndOne (loader, c.blendBefore));
        // Takes both first responses into use, so that the change of slot B in the last case is a
        // crossfade and not a first switch.
        settle (loader);
        if (c.stockBWhileUnheard >= 0)
        {
            loader.setStock (DualIRLoader::B, c.stockBWhileUnheard);
            ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));
        }

        // A click while the slot is not heard (over the whole crossfade, if any), then the knobs move.
        const auto clickAt = 500;
        auto before = silence (2, 1000);
        before.setSample (0, clickAt, 1.0f);
        before.setSample (1, clickAt, 1.0f);
        render (loader, before);
        loader.setBlend (c.blendAfter);
        loader.setBypass (false);
        const auto after = render (loader, silence (2, 2000));

        // Past the 20 ms ramps, the click's tail from each slot in its share.
        const auto& responseA = responseOf (0);
        const auto& responseB = responseOf (c.stockBWhileUnheard >= 0 ? c.stockBWhileUnheard : 1);
        // The click lies 500 samples before the end of the first render, so sample n of the second
        // is sample n + 500 of the response. Starting at n = 960, the check covers response
        // samples 1460 to 2047. A slot that stopped taking input while unheard would have no tail
        // there.
        const auto lag = before.getNumSamples() - clickAt;
        for (int channel = 0; channel < 2; ++channel)
            for (int n = 960; n + lag < responseA.getNumSamples(); ++n)
                ASSERT_NEAR (after.getSample (channel, n),
                             c.a * responseA.getSample (0, n + lag) + c.b * responseB.getSample (0, n + lag), 1.0e-5)
                    << "channel " << channel << ", sample " << n;
    }
}

TEST (DualIRLoader, InputThatIsNoNumberGivesSilenceInsteadWhetherTheWeightsRestOrMove)
{
    for (const auto moving : { false, true })
    {
        SCOPED_TRACE (moving ? "weights moving" : "weights at rest");
        DualIRLoader loader (testStockImpulse);
        ASSERT_TRUE (loadStocksZeroAndOne (loader, 0.5f));
        settle (loader);
        // Moving from 0.5 to 0.8 takes 20 ms, or 960 samples, so the bad samples at 100 and 200
        // arrive during the glide. Without the change they meet constant weights.
        if (moving)
            loader.setBlend (0.8f);

        auto input = noise (2, 1024, 9);
        input.setSample (0, 100, std::numeric_limits<float>::quiet_NaN());
        input.setSample (1, 200, std::numeric_limits<float>::infinity());
        const auto output = render (loader, input);

        for (int c = 0; c < 2; ++c)
            for (int n = 0; n < output.getNumSamples(); ++n)
                ASSERT_TRUE (std::isfinite (output.getSample (c, n))) << "channel " << c << ", sample " << n;
        // Sample 50 shares a 512-sample block with both bad samples, so an answer that silenced
        // the whole block would fail here.
        EXPECT_NE (output.getSample (0, 50), 0.0f) << "what comes before is heard";
    }
}

TEST (DualIRLoader, BypassGivesTheDryInputAfterTwentyMilliseconds)
{
    DualIRLoader loader (testStockImpulse);
    loader.setStock (DualIRLoader::A, 0);
    prepare (loader, 48000.0);
    ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));
    // Brings the response into use and fills its history, so the bypass starts from a signal that
    // is clearly not dry.
    render (loader, noise (2, 3000, 5));

    loader.setBypass (true);
    const auto input = noise (2, 4800, 6);
    const auto output = render (loader, input);

    EXPECT_NE (output.getSample (0, 100), input.getSample (0, 100)) << "still fading to the dry signal";
    // 20 ms at 48 kHz are 960 samples. The comparison is exact, so by then the wet signal has to
    // be gone completely and the dry one at full weight, not merely close to it.
    for (int c = 0; c < 2; ++c)
        for (int n = 960; n < input.getNumSamples(); ++n)
            ASSERT_EQ (output.getSample (c, n), input.getSample (c, n)) << "channel " << c << ", sample " << n;
}

TEST (DualIRLoader, SlotsWithoutAResponsePassTheSignal)
{
    // Two ways to have no response: nothing requested, and requests that cannot be met. In both,
    // waitUntilLoaded has to return true, so a failed request counts as finished.
    const std::function<void (DualIRLoader&)> setups[] {
        [] (DualIRLoader&) {},
        [] (DualIRLoader& loader) { loader.setStock (DualIRLoader::A, 0); loader.setStock (DualIRLoader::B, 1); },
    };

    for (const auto& setup : setups)
    {
        DualIRLoader loader; // no stock cabinets: requests for them cannot be read
        setup (loader);
        loader.setBlend (0.5f);
        prepare (loader, 48000.0);
        ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));

        const auto input = noise (2, 2000, 8);
        // Each empty slot passes the input at half weight, and x/2 + x/2 gives back x without
        // rounding, so the comparison allows no tolerance.
        const auto output = render (loader, input);
        for (int c = 0; c < 2; ++c)
            for (int n = 0; n < input.getNumSamples(); ++n)
                ASSERT_EQ (output.getSample (c, n), input.getSample (c, n));
    }
}

TEST (DualIRLoader, OnlyTheLatestOfTwoQuickRequestsIsHeard)
{
    const std::function<void (DualIRLoader&)> sequences[] {
        [] (DualIRLoader& loader) // the worker has not taken the first yet
        {
            loader.setStock (DualIRLoader::A, 0);
            loader.setStock (DualIRLoader::A, 2);
            prepare (loader, 48000.0);
        },
        [] (DualIRLoader& loader) // the first is installed but the audio side has not taken it
        {
            prepare (loader, 48000.0);
            loader.setStock (DualIRLoader::A, 0);
            ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));
            loader.setStock (DualIRLoader::A, 2);
        },
    };

    for (const auto& sequence : sequences)
    {
        DualIRLoader loader (testStockImpulse);
        sequence (loader);
        // Nothing has been rendered in either sequence, so the audio side has taken neither
        // request. The second has to replace the first outright: had the first been taken up, a
        // fade from it would colour the first 960 samples of the response.
        ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));

        const juce::AudioBuffer<float> none;
        const auto response = render (loader, impulse (2, 4096));
        EXPECT_LT (deviationFromMix (response, 0, 1.0, responseOf (2), 0.0, none), 1.0e-5) << "no crossfade from the first";
        EXPECT_EQ (loader.getSourceName (DualIRLoader::A), "Test Two");
    }
}

TEST (DualIRLoader, FirstResponseSwitchesAtOnceAndTheNextCrossfadesEqualPowerOverTwentyMilliseconds)
{
    DualIRLoader loader (testStockImpulse);
    loader.setStock (DualIRLoader::A, 0);
    prepare (loader, 48000.0);
    ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));

    const juce::AudioBuffer<float> none;
    const auto first = render (loader, impulse (2, 4096));
    EXPECT_LT (deviationFromMix (first, 0, 1.0, responseOf (0), 0.0, none), 1.0e-5) << "the first response plays at once";
    // Leaves the loader with a silent history, which the convolutions below assume before sample
    // 0.
    settle (loader);

    loader.setStock (DualIRLoader::A, 1);
    ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));

    const auto input = noise (2, 3000, 11);
    const auto output = render (loader, input);
    // Both references run over the whole input, since the two responses sound together during the
    // fade and each must have received the input from its first sample.
    const auto before = convolve (input.getReadPointer (0), 3000, responseOf (0));
    const auto after = convolve (input.getReadPointer (0), 3000, responseOf (1));

    auto worst = 0.0;
    for (int n = 0; n < 3000; ++n)
    {
        // The angle runs from 0 to a quarter turn over 960 samples and stays there. At n = 480
        // both weights are 0.707, whose squares add to 1, which is what equal power means; from n
        // = 960 the new response stands alone.
        const auto t = juce::jmin (n, 960) / 960.0 * pi / 2.0;
        const auto expected = std::cos (t) * before[(size_t) n] + std::sin (t) * after[(size_t) n];
        worst = juce::jmax (worst, std::abs (output.getSample (0, n) - expected));
    }
    EXPECT_LT (worst, 1.0e-4);
}

TEST (DualIRLoader, RateChangeReloadsBothSlotsAtTheNewRateWithoutACrossfade)
{
    DualIRLoader loader (testStockImpulse);
    ASSERT_TRUE (loadStocksZeroAndOne (loader, 0.5f));
    // Leaves a full history of noise behind. If any of it, or a fade from the old responses,
    // survived the new prepare, the output would differ from that of the fresh loader.
    render (loader, noise (2, 5000, 12));

    prepare (loader, 44100.0);
    ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));
    const auto reloaded = render (loader, impulse (2, 4096));

    // A loader that starts at 44.1 kHz takes its responses at once: the reference.
    DualIRLoader fresh (testStockImpulse);
    ASSERT_TRUE (loadStocksZeroAndOne (fresh, 0.5f, 44100.0));
    const auto reference = render (fresh, impulse (2, 4096));

    auto worst = 0.0f, beyond = 0.0f;
    for (int n = 0; n < 4096; ++n)
    {
        worst = juce::jmax (worst, std::abs (reloaded.getSample (0, n) - reference.getSample (0, n)));
        // 2048 * 44100 / 48000 is 1881.6, so the converted response takes 1882 samples and index
        // 1881 is its last. A check after the loop finds that one still nonzero, which rules out a
        // shorter response.
        if (n >= 1882)
            beyond = juce::jmax (beyond, std::abs (reference.getSample (0, n)));
    }
    EXPECT_LT (worst, 1.0e-6f);
    EXPECT_LT (beyond, 1.0e-6f) << "2048 samples at 48 kHz become 1882 at 44.1 kHz";
    EXPECT_GT (std::abs (reference.getSample (0, 1881)), 1.0e-4f);
    // The reported rate is that of the source, not of the device.
    EXPECT_EQ (loader.getIrSampleRate (DualIRLoader::A), 48000);
}

TEST (DualIRLoader, ProcessesABlockLongerThanPreparedInChunks)
{
    DualIRLoader loader (testStockImpulse);
    loader.setStock (DualIRLoader::A, 2);
    // 64 is the largest block announced, yet 1000 samples arrive in one call: fifteen chunks of 64
    // and one of 40. The output has to be the same as if the blocks had kept to the size.
    prepare (loader, 48000.0, 64);
    ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));

    const juce::AudioBuffer<float> none;
    const auto response = render (loader, impulse (2, 1000), 1000);
    EXPECT_LT (deviationFromMix (response, 0, 1.0, responseOf (2), 0.0, none), 1.0e-5);
    EXPECT_LT (deviationFromMix (response, 1, 1.0, responseOf (2), 0.0, none), 1.0e-5);
}

TEST (DualIRLoader, UnreadableFilesAreConsumedAndTheSlotKeepsItsResponse)
{
    struct Case
    {
        const char* name;
        std::function<void (const juce::File&)> make;
        bool deleteAfterChoosing = false;
    };

    // Returns a function that owns a copy of the block, because the cases are built from
    // temporaries that are gone when make runs.
    const auto bytes = [] (juce::MemoryBlock block) { return [block] (const juce::File& f) { f.replaceWithData (block.getData(), block.getSize()); }; };
    const auto valid = canonicalWav (1, 48000, 24, 300, 300);

    // The truncated case keeps 30 of the 44 header bytes. The second claims 144000 bytes, one
    // second of sound, and holds 300, which are 100 samples.
    const Case cases[] {
        { "truncated header", bytes (juce::MemoryBlock (valid.getData(), 30)) },
        { "claims more data than it holds", bytes (canonicalWav (1, 48000, 24, 48000 * 3, 300)) },
        { "zero sample rate", bytes (canonicalWav (1, 0, 24, 300, 300)) },
        { "zero length", bytes (canonicalWav (1, 48000, 24, 0, 0)) },
        { "not a WAV file", [] (const juce::File& f) { f.replaceWithText ("This is a text file with a .wav name."); } },
        { "deleted after it was chosen", bytes (valid), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TempFolder temp;
        const auto bad = temp.file ("bad.wav");
        c.make (bad);

        DualIRLoader loader (testStockImpulse);
        loader.setStock (DualIRLoader::A, 1);
        prepare (loader, 48000.0);
        ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));
        settle (loader);

        // The worker all loaders share is kept busy converting another loader's long file, so
        // that it cannot read this one before it is gone.
        std::unique_ptr<DualIRLoader> busy;
        if (c.deleteAfterChoosing)
        {
            // 16000 samples at 8 kHz turn into 384000 at 192 kHz, enough work to outlast the 200
            // ms wait below.
            ASSERT_TRUE (TestWavFiles::write (temp.file ("long.wav"), noise (2, 2 * 8000, 16), 8000.0, 32));
            busy = std::make_unique<DualIRLoader>();
            prepare (*busy, 192000.0);
            busy->loadFile (DualIRLoader::A, temp.file ("long.wav"));
            ASSERT_FALSE (busy->waitUntilLoaded (200)) << "the worker is converting";
        }

        // The order matters: the file must exist when it is requested, or loadFile would ignore
        // it, and must be gone before busy is destroyed, which frees the worker to read it.
        loader.loadFile (DualIRLoader::A, bad);
        if (c.deleteAfterChoosing)
        {
            bad.deleteFile();
            busy.reset();
        }
        ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));

        const juce::AudioBuffer<float> none;
        const auto response = render (loader, impulse (2, 4096));
        EXPECT_LT (deviationFromMix (response, 0, 1.0, responseOf (1), 0.0, none), 1.0e-5);
        EXPECT_EQ (loader.getSourceName (DualIRLoader::A), "Test One") << "the name of what plays";
        EXPECT_EQ (loader.getFilePath (DualIRLoader::A), "") << "a file that cannot be read is not kept";

        const auto status = loader.getStatus (DualIRLoader::A);
        // The notice tells a file that is gone from one that is there but cannot be decoded. It
        // names the refused file, while the source name and path describe what plays.
        EXPECT_EQ (status.notice, c.deleteAfterChoosing ? Notice::fileMissing : Notice::fileUnreadable);
        EXPECT_EQ (status.noticeFileName, "bad.wav");
        EXPECT_FALSE (status.loadingFile);
    }
}

TEST (DualIRLoader, AFileWithNoSoundInTheGuitarBandIsRefusedAndSaysSo)
{
    // Silence, and a response so faint that bringing it to the stock level would take more than
    // the largest gain: either would play nothing, or noise.
    juce::AudioBuffer<float> silence (1, 2048), faint = responseOf (2);
    silence.clear();
    faint.applyGain (1.0e-4f);

    // The faint response is down by a factor of 10000, so it would need a gain of about that size
    // to come back to the level of the stock cabinets.
    for (const auto* response : { &silence, &faint })
    {
        TempFolder temp;
        const auto file = temp.file ("quiet.wav");
        ASSERT_TRUE (TestWavFiles::write (file, *response, 48000.0, 32));

        DualIRLoader loader (testStockImpulse);
        loader.setStock (DualIRLoader::A, 1);
        prepare (loader, 48000.0);
        ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));
        loader.loadFile (DualIRLoader::A, file);
        ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));
        settle (loader);

        const juce::AudioBuffer<float> none;
        EXPECT_LT (deviationFromMix (render (loader, impulse (2, 4096)), 0, 1.0, responseOf (1), 0.0, none), 1.0e-5)
            << "what played before plays on";
        const auto status = loader.getStatus (DualIRLoader::A);
        EXPECT_EQ (status.notice, Notice::fileSilent);
        EXPECT_EQ (status.noticeFileName, "quiet.wav");
        EXPECT_EQ (status.sourceName, "Test One");
        EXPECT_EQ (loader.getFilePath (DualIRLoader::A), "");
    }
}

TEST (DualIRLoader, AFileThatCannotBeReadKeepsTheUserFileBeforeItUntilTheNextLoadOrStockChoice)
{
    TempFolder temp;
    const auto first = temp.file ("first.wav"), second = temp.file ("second.wav"), broken = temp.file ("Broken.wav");
    ASSERT_TRUE (TestWavFiles::write (first, responseOf (0), 48000.0, 32));
    ASSERT_TRUE (TestWavFiles::write (second, responseOf (2), 48000.0, 32));
    broken.replaceWithText ("not audio");

    DualIRLoader loader (testStockImpulse);
    loader.setStock (DualIRLoader::A, 1);
    prepare (loader, 48000.0);
    loader.loadFile (DualIRLoader::A, first);
    ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));
    // Kept to compare pointers later: after the failed load the slot has to hold the very same
    // audio object, not one read again from disk.
    const auto played = loader.getFileAudio (DualIRLoader::A);
    ASSERT_NE (played, nullptr);

    loader.loadFile (DualIRLoader::A, broken);
    ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));
    settle (loader);

    const juce::AudioBuffer<float> none;
    // The file was brought to the stock level on loading, so the expected response gets the same
    // treatment.
    EXPECT_LT (deviationFromMix (render (loader, impulse (2, 4096)), 0, 1.0, test_support::levelMatched (responseOf (0), 48000.0, testStockImpulse),
                                 0.0, none), 1.0e-5);
    EXPECT_EQ (loader.getFilePath (DualIRLoader::A), first.getFullPathName());
    EXPECT_EQ (loader.getFileAudio (DualIRLoader::A), played);
    EXPECT_EQ (loader.getStatus (DualIRLoader::A).sourceName, "first.wav");
    EXPECT_EQ (loader.getStatus (DualIRLoader::A).notice, Notice::fileUnreadable);

    loader.loadFile (DualIRLoader::A, second);
    ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));
    EXPECT_EQ (loader.getStatus (DualIRLoader::A).notice, Notice::none) << "a successful load";
    EXPECT_EQ (loader.getFilePath (DualIRLoader::A), second.getFullPathName());

    loader.loadFile (DualIRLoader::A, broken);
    ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));
    // No wait follows: the notice has to clear with the request itself, without help from the
    // worker.
    loader.setStock (DualIRLoader::A, 2);
    EXPECT_EQ (loader.getStatus (DualIRLoader::A).notice, Notice::none) << "a stock choice, at once";
    EXPECT_EQ (loader.getSourceName (DualIRLoader::A), "Test Two");
}

TEST (DualIRLoader, RestoredFilesPlayTheFileTheSavedAudioOrTheStockCabinet)
{
    enum class OnDisk { missing, asSaved, changed, unreadable };
    enum class Plays { file, savedAudio, stock };
    struct Case
    {
        const char* name;
        OnDisk onDisk;
        bool withSavedAudio;
        Plays plays;
        Notice notice;
        const char* pathOverride = nullptr;
    };

    // Saved audio, where present, wins over whatever is on disk, and the notice says sessionCopy
    // unless the file still holds the same audio. Without it the file plays if it can be read, and
    // otherwise the stock cabinet does.
    const Case cases[] {
        { "a readable file", OnDisk::changed, false, Plays::file, Notice::none },
        { "the file as it was saved", OnDisk::asSaved, true, Plays::savedAudio, Notice::none },
        { "a file changed since it was saved", OnDisk::changed, true, Plays::savedAudio, Notice::sessionCopy },
        { "a missing file with its saved audio", OnDisk::missing, true, Plays::savedAudio, Notice::sessionCopy },
        { "an unreadable file with its saved audio", OnDisk::unreadable, true, Plays::savedAudio, Notice::sessionCopy },
        { "a path from another system with its saved audio", OnDisk::missing, true, Plays::savedAudio, Notice::sessionCopy, "C:\\IRs\\cab.wav" },
        { "a missing file", OnDisk::missing, false, Plays::stock, Notice::fileMissing },
        { "an unreadable file", OnDisk::unreadable, false, Plays::stock, Notice::fileUnreadable },
    };

    // The file and the saved audio differ in seed and length, 300 against 400 samples, so the
    // output shows which was used.
    const auto fileResponse = makeResponse (21, 40.0, 300);
    auto saved = std::make_shared<amp_dsp::ImpulseAudio>();
    saved->samples = makeResponse (22, 60.0, 400);
    saved->sampleRate = 48000.0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TempFolder temp;
        const auto file = temp.file ("cab.wav");
        // The Windows path is expected to yield the name cab.wav on any system, so its backslashes
        // have to count as separators everywhere.
        const juce::String path = c.pathOverride != nullptr ? juce::String (c.pathOverride) : file.getFullPathName();

        // A missing file has no branch here: nothing is written.
        if (c.onDisk == OnDisk::asSaved)
            ASSERT_TRUE (TestWavFiles::write (file, saved->samples, 48000.0, 32));
        else if (c.onDisk == OnDisk::changed)
            ASSERT_TRUE (TestWavFiles::write (file, fileResponse, 48000.0, 32));
        else if (c.onDisk == OnDisk::unreadable)
            file.replaceWithText ("not audio");

        DualIRLoader loader (testStockImpulse);
        // The last argument is the stock cabinet to play when there is neither a readable file nor
        // saved audio, here Test One.
        loader.restoreFile (DualIRLoader::A, path, c.withSavedAudio ? saved : nullptr, 1);
        if (c.plays == Plays::stock && c.onDisk == OnDisk::missing)
        {
            EXPECT_EQ (loader.getStatus (DualIRLoader::A).notice, Notice::fileMissing) << "said before anything is read";
        }

        prepare (loader, 48000.0);
        ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));

        const auto expected = c.plays == Plays::file ? test_support::levelMatched (fileResponse, 48000.0, testStockImpulse)
                            : c.plays == Plays::savedAudio ? test_support::levelMatched (saved->samples, 48000.0, testStockImpulse)
                                                           : responseOf (1);
        const juce::AudioBuffer<float> none;
        EXPECT_LT (deviationFromMix (render (loader, impulse (2, 4096)), 0, 1.0, expected, 0.0, none), 1.0e-5);

        const auto status = loader.getStatus (DualIRLoader::A);
        EXPECT_EQ (status.notice, c.notice);
        EXPECT_EQ (status.sourceName, c.plays == Plays::stock ? juce::String ("Test One") : juce::String ("cab.wav"));
        EXPECT_EQ (status.noticeFileName, c.notice == Notice::none ? juce::String() : juce::String ("cab.wav"));
        EXPECT_EQ (loader.getFilePath (DualIRLoader::A), path) << "the path is kept whatever became of the file";

        // Comparing pointers for the saved audio shows that the object handed in is kept. Where
        // the file on disk is unchanged, the samples alone could not tell the two apart.
        const auto kept = loader.getFileAudio (DualIRLoader::A);
        switch (c.plays)
        {
            case Plays::stock:      EXPECT_EQ (kept, nullptr); break;
            case Plays::savedAudio: EXPECT_EQ (kept, saved); break;
            case Plays::file:
                ASSERT_NE (kept, nullptr);
                // The audio kept is at its own rate and without the level gain that the played
                // response got.
                EXPECT_TRUE (kept->isIdenticalTo ({ fileResponse, 48000.0 })) << "the file's audio as read";
                break;
        }
    }
}

TEST (DualIRLoader, AUserFileGoneBeforeARateChangeReloadsFromTheAudioRead)
{
    TempFolder temp;
    const auto file = temp.file ("cab.wav");
    ASSERT_TRUE (TestWavFiles::write (file, responseOf (2), 48000.0, 32));

    DualIRLoader loader (testStockImpulse);
    loader.loadFile (DualIRLoader::A, file);
    prepare (loader, 48000.0);
    ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));
    const auto read = loader.getFileAudio (DualIRLoader::A);
    ASSERT_NE (read, nullptr);
    file.deleteFile();

    prepare (loader, 44100.0);
    ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));
    EXPECT_EQ (loader.getStatus (DualIRLoader::A).notice, Notice::sessionCopy);
    EXPECT_EQ (loader.getFilePath (DualIRLoader::A), file.getFullPathName());

    DualIRLoader fresh (testStockImpulse);
    ASSERT_TRUE (TestWavFiles::write (temp.file ("again.wav"), responseOf (2), 48000.0, 32));
    fresh.loadFile (DualIRLoader::A, temp.file ("again.wav"));
    prepare (fresh, 44100.0);
    ASSERT_TRUE (fresh.waitUntilLoaded (loadTimeoutMs));

    // The reference loader reads the same samples from an existing file. Exact equality means that
    // the copy in memory gets the same conversion and gain as a file would.
    const auto reloaded = render (loader, impulse (2, 4096));
    const auto reference = render (fresh, impulse (2, 4096));
    for (int n = 0; n < 4096; ++n)
        ASSERT_EQ (reloaded.getSample (0, n), reference.getSample (0, n)) << n;
}

TEST (DualIRLoader, AMissingRestoredFileThatIsBackPlaysAtTheNextRateChange)
{
    TempFolder temp;
    const auto file = temp.file ("cab.wav");

    DualIRLoader loader (testStockImpulse);
    // There is neither a file nor saved audio, so stock cabinet 1 plays, but the slot remembers
    // the path.
    loader.restoreFile (DualIRLoader::A, file.getFullPathName(), nullptr, 1);
    prepare (loader, 48000.0);
    ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));
    EXPECT_EQ (loader.getStatus (DualIRLoader::A).notice, Notice::fileMissing);

    ASSERT_TRUE (TestWavFiles::write (file, responseOf (2), 48000.0, 32));
    // A new rate makes the loader go back to its sources, and this time the path leads to a file.
    // The notice goes and the file replaces the stock cabinet without a new request.
    prepare (loader, 96000.0);
    ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));
    EXPECT_EQ (loader.getStatus (DualIRLoader::A).notice, Notice::none);
    EXPECT_EQ (loader.getSourceName (DualIRLoader::A), "cab.wav");
    EXPECT_NE (loader.getFileAudio (DualIRLoader::A), nullptr);
}

TEST (DualIRLoader, PathsThatAreNoFilesChangeNothing)
{
    TempFolder temp;
    // One is a directory that exists, the other a file that does not.
    const juce::File notFiles[] { temp.folder, temp.file ("missing.wav") };

    for (const auto& path : notFiles)
    {
        DualIRLoader loader (testStockImpulse);
        loader.setStock (DualIRLoader::A, 1);
        prepare (loader, 48000.0);
        ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));

        loader.loadFile (DualIRLoader::A, path);
        // With a timeout of 0 there is no time for a load to finish, so the request must have been
        // dropped at the call, not queued and refused later.
        EXPECT_TRUE (loader.waitUntilLoaded (0)) << "nothing was requested";
        EXPECT_EQ (loader.getSourceName (DualIRLoader::A), "Test One");
        EXPECT_EQ (loader.getFilePath (DualIRLoader::A), "");
    }
}

TEST (DualIRLoader, ProcessingAllocatesNothingWhileSwitchingAndCrossfading)
{
    DualIRLoader loader (testStockImpulse);
    loader.setStock (DualIRLoader::A, 0);
    loader.setStock (DualIRLoader::B, 1);
    prepare (loader, 48000.0, 256);
    ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));

    auto buffer = noise (2, 256, 13);
    juce::dsp::AudioBlock<float> block (buffer);
    {
        // The counter starts after the buffer exists and is read straight after the loop, so it
        // covers the process calls. The first of them takes over the installed responses.
        test_support::AllocationCounter allocations;
        for (int i = 0; i < 8; ++i)
            loader.process (block);
        EXPECT_EQ (allocations.count(), 0u) << "first switch";
    }

    loader.setStock (DualIRLoader::A, 2);
    ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));
    {
        test_support::AllocationCounter allocations;
        // Eight blocks of 256 are 2048 samples. The fade takes 960 and so ends in the fourth
        // block, which puts its start, course and end inside the count.
        for (int i = 0; i < 8; ++i)
            loader.process (block);
        EXPECT_EQ (allocations.count(), 0u) << "crossfade";
    }
}

TEST (DualIRLoader, StopsPromptlyWhileALoadWaitsForACrossfadeOrConverts)
{
    TempFolder temp;
    const auto longFile = temp.file ("long.wav");
    ASSERT_TRUE (TestWavFiles::write (longFile, noise (2, 2 * 8000, 15), 8000.0, 32));

    const std::function<void (DualIRLoader&)> busyWorkers[] {
        [] (DualIRLoader& loader) // a crossfade that nobody finishes holds the next load back
        {
            loader.setStock (DualIRLoader::A, 0);
            prepare (loader, 48000.0);
            ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));
            settle (loader);
            loader.setStock (DualIRLoader::A, 1);
            ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));
            // 256 of the 960 fade samples are played and then no more, so the fade stays open and
            // the load of stock 2 cannot go in.
            render (loader, silence (2, 256));
            loader.setStock (DualIRLoader::A, 2);
        },
        [&longFile] (DualIRLoader& loader) // two seconds at 8 kHz become 384000 samples at 192 kHz
        {
            // The rate is set before the file is requested, so the conversion goes straight to 192
            // kHz.
            prepare (loader, 192000.0);
            loader.loadFile (DualIRLoader::A, longFile);
        },
    };

    for (const auto& busy : busyWorkers)
    {
        auto loader = std::make_unique<DualIRLoader> (testStockImpulse);
        busy (*loader);
        // Without this check a load that had already ended would make the time measured below
        // meaningless.
        EXPECT_FALSE (loader->waitUntilLoaded (200)) << "the worker is still busy with the load";

        const auto start = juce::Time::getMillisecondCounterHiRes();
        // Destroying the loader has to break off the wait or the conversion. Waiting for the fade
        // would never end, as nobody renders any more.
        loader.reset();
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 1000.0);
    }
}

TEST (DualIRLoader, ALoadHeldBackByACrossfadeGoesInOnceTheFadeIsOver)
{
    DualIRLoader loader (testStockImpulse);
    loader.setStock (DualIRLoader::A, 0);
    prepare (loader, 48000.0);
    ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));
    settle (loader);
    loader.setStock (DualIRLoader::A, 1);
    ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));
    render (loader, silence (2, 256)); // the fade to Test One has begun

    loader.setStock (DualIRLoader::A, 2);
    // 704 samples of the fade remain, and they pass only when the loader processes, so the load
    // cannot finish however long the wait.
    EXPECT_FALSE (loader.waitUntilLoaded (100)) << "the spare still fades in";

    settle (loader); // the fade ends; the worker's next try installs Test Two
    ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));
    // Installing is not yet playing: this second run carries out the fade from Test One to Test
    // Two, so the impulse meets the new response alone.
    settle (loader);
    const juce::AudioBuffer<float> none;
    const auto response = render (loader, impulse (2, 4096));
    EXPECT_LT (deviationFromMix (response, 0, 1.0, responseOf (2), 0.0, none), 1.0e-5);
}

TEST (DualIRLoader, LoadsWhileAnotherThreadProcesses)
{
    TempFolder temp;
    const auto file = temp.file ("user.wav");
    ASSERT_TRUE (TestWavFiles::write (file, responseOf (1), 48000.0, 32));

    DualIRLoader loader (testStockImpulse);
    loader.setStock (DualIRLoader::A, 0);
    loader.setStock (DualIRLoader::B, 1);
    prepare (loader, 48000.0, 128);
    ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));

    // Both flags are shared by the two threads, hence atomic. The audio thread only records a bad
    // sample; the test's own thread checks the flag after the join.
    std::atomic<bool> running { true };
    std::atomic<bool> allFinite { true };
    std::thread audio ([&]
    {
        auto buffer = noise (2, 128, 14);
        // process overwrites its buffer, so each round starts again from the same noise; otherwise
        // the loader would be fed its own output.
        const auto source = buffer;
        for (int i = 0; running.load(); ++i)
        {
            buffer.makeCopyOf (source, true);
            juce::dsp::AudioBlock<float> block (buffer);
            // The blend climbs from 0 to 0.99 in steps of 0.01 and drops back after 100 blocks,
            // and the inversion flips every 50, so the weights are moving while responses change.
            loader.setBlend ((float) (i % 100) / 100.0f);
            loader.setPhaseInvert ((i / 50) % 2 == 1);
            loader.process (block);
            for (int c = 0; c < 2; ++c)
                for (int n = 0; n < 128; ++n)
                    if (! std::isfinite (buffer.getSample (c, n)))
                        allFinite = false;
        }
    });

    for (int i = 0; i < 24; ++i)
    {
        // Of the 24 rounds, six load the file (3, 7, 11 and so on), three restore it (1, 9, 17)
        // and the other fifteen choose a stock cabinet.
        if (i % 4 == 3)
            loader.loadFile (DualIRLoader::A, file);
        else if (i % 8 == 1)
            loader.restoreFile (DualIRLoader::A, file.getFullPathName(), loader.getFileAudio (DualIRLoader::A), i % 3);
        else
            loader.setStock (DualIRLoader::A, i % 3);
        loader.setStock (DualIRLoader::B, (i + 1) % 3);
        // The results are not checked, because they depend on how far the worker has come; the
        // calls are there to run beside it and the audio thread.
        juce::ignoreUnused (loader.getSourceName (DualIRLoader::A), loader.getFilePath (DualIRLoader::B),
                            loader.getIrSampleRate (DualIRLoader::A), loader.getStatus (DualIRLoader::B));
        // Pauses of 0 to 4 ms let requests arrive at different stages of a load.
        std::this_thread::sleep_for (std::chrono::milliseconds (i % 5));
    }
    loader.setStock (DualIRLoader::A, 2);
    // The audio thread has to keep running during this wait, since a load held back by a crossfade
    // goes in when processing ends the fade. The result is asserted after the join: leaving the
    // test with a joinable thread would terminate the program.
    const auto loaded = loader.waitUntilLoaded (loadTimeoutMs);
    running = false;
    audio.join();

    ASSERT_TRUE (loaded);
    EXPECT_TRUE (allFinite.load());

    // Blend 0 leaves slot A alone in the output, and settle lets the glide and the last crossfade
    // finish before the impulse.
    loader.setBlend (0.0f);
    loader.setPhaseInvert (false);
    settle (loader);
    const juce::AudioBuffer<float> none;
    const auto response = render (loader, impulse (2, 4096));
    EXPECT_LT (deviationFromMix (response, 0, 1.0, responseOf (2), 0.0, none), 1.0e-5) << "the last request plays";
}
} // namespace
