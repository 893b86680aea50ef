/*
 * Checks that an impulse response loaded from a file plays about as loud as the built-in cabinet
 * it was made from, whatever its level, offset, tail or channel count. Each case alters a stock
 * response, writes it to a temporary WAV file and loads it into slot A of a DualIRLoader. The
 * amplifier's output for the demo clip, rendered once and shared, runs through it, and the
 * loudness is compared with the same passage through the stock cabinet. The helpers work on
 * copies, so a case cannot affect the next.
 */
#include "framework/dsp/DualIRLoader.h"
#include "framework/dsp/ImpulseWavReader.h"
#include "product/cabinets/StockCabinet.h"
#include "product/processor/VeskerAmpProcessor.h"
#include "tests/support/LabelledCases.h"
#include "tests/support/ParameterValues.h"
#include "tests/support/TestWavFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using amp_dsp::DualIRLoader;
using test_support::TestWavFiles;

constexpr double rate = 48000.0;
// Both the processor and the loader are prepared with this size and are fed nothing but whole
// blocks of it.
constexpr int blockSize = 512;
// About three seconds in whole blocks, so the block loops below write every sample: a tail they skip
// would keep whatever the allocator left there.
constexpr int excerptSamples = (int) (3.0 * rate) / blockSize * blockSize;

juce::AudioBuffer<float> stockResponse (int index)
{
    // Decodes with the ImpulseWavReader, straight from the built-in image without copying it
    // first.
    const auto stock = amp_dsp::stockCabinetImpulse (index);
    amp_dsp::ImpulseAudio audio;
    EXPECT_TRUE (amp_dsp::ImpulseWavReader::readStream (
        std::make_unique<juce::MemoryInputStream> (stock.wavData, (size_t) stock.wavSize, false), audio));
    return audio.samples;
}

/** The start of the demo clip through the amplifier at its defaults, before the cabinets. */
const juce::AudioBuffer<float>& ampOutput()
{
    // Rendered at the first call and kept until the program ends, so the returned reference stays
    // valid and the comparisons share exactly the same input.
    static const auto output = []
    {
        auto clip = TestWavFiles::read (juce::File (OSTRAVEL_SOURCE_DIR "/assets/demo_di.wav")).audio;
        // Keeps the first channel and cuts the clip to 143872 samples, which is 281 blocks. The
        // clip must be at least that long, because setSize does not clear samples it adds.
        clip.setSize (1, excerptSamples, true);

        VeskerAmpProcessor processor;
        // The cabinets are bypassed before prepareToPlay, so the loader under test is the only
        // cabinet the clip passes through.
        test_support::setPlainValue (processor, "cab_bypass", 1.0f);
        processor.prepareToPlay (rate, blockSize);
        EXPECT_TRUE (processor.getIrLoader().waitUntilLoaded (10000));

        juce::AudioBuffer<float> result (1, clip.getNumSamples());
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;

        for (int start = 0; start + blockSize <= clip.getNumSamples(); start += blockSize)
        {
            // The mono clip feeds both channels; of the result only the left one is kept.
            for (int channel = 0; channel < 2; ++channel)
                block.copyFrom (channel, 0, clip, 0, start, blockSize);
            processor.processBlock (block, midi);
            result.copyFrom (0, start, block, 0, 0, blockSize);
        }

        return result;
    }();
    return output;
}

/** The amplifier's output through slot A, loaded by the set-up; both channels of the result. */
juce::AudioBuffer<float> throughSlotA (const std::function<void (DualIRLoader&)>& load)
{
    DualIRLoader loader (amp_dsp::stockCabinetImpulse);
    // The set-up fills slot A before prepare, and the wait comes before the first block, so that
    // no part of the clip is played without the response.
    load (loader);
    loader.prepare ({ rate, (juce::uint32) blockSize, 2 });
    EXPECT_TRUE (loader.waitUntilLoaded (30000));

    const auto& input = ampOutput();
    juce::AudioBuffer<float> output (2, input.getNumSamples());
    // Both channels get the same signal, so a level difference between them in the output comes
    // from the response.
    for (int channel = 0; channel < 2; ++channel)
        output.copyFrom (channel, 0, input, 0, 0, input.getNumSamples());

    for (int start = 0; start + blockSize <= output.getNumSamples(); start += blockSize)
    {
        juce::dsp::AudioBlock<float> block (output.getArrayOfWritePointers(), 2, (size_t) start, (size_t) blockSize);
        loader.process (block);
    }

    return output;
}

// A silent channel gives minus infinity.
double rmsDecibels (const juce::AudioBuffer<float>& buffer, int channel)
{
    const auto rms = buffer.getRMSLevel (channel, 0, buffer.getNumSamples());
    return 20.0 * std::log10 ((double) rms);
}

/** Loudness of both channels together: their mean power. */
double loudnessDecibels (const juce::AudioBuffer<float>& buffer)
{
    // Averages powers, not decibels: channels at -20 and -26 dB have powers 0.01 and 0.0025, whose
    // mean is about -22 dB, not -23.
    const auto power = [&] (int channel) { return std::pow (10.0, rmsDecibels (buffer, channel) / 10.0); };
    return 10.0 * std::log10 ((power (0) + power (1)) / 2.0);
}

juce::AudioBuffer<float> scaledBy (juce::AudioBuffer<float> samples, double decibels)
{
    samples.applyGain ((float) juce::Decibels::decibelsToGain (decibels));
    return samples;
}

// The samples must not be silent, since their peak is the divisor.
juce::AudioBuffer<float> withPeak (juce::AudioBuffer<float> samples, double peak)
{
    // The gain has to be a double: lifting a peak of 0.32 to 3e38 takes about 9.4e38, more than a
    // float can hold, while the scaled samples still fit.
    const auto gain = peak / (double) samples.getMagnitude (0, 0, samples.getNumSamples());
    for (int i = 0; i < samples.getNumSamples(); ++i)
        samples.setSample (0, i, (float) (samples.getSample (0, i) * gain));
    return samples;
}

// Adds the silence at the end: 3 seconds are 144000 samples. The new buffer is not zeroed by its
// constructor, hence the clear.
juce::AudioBuffer<float> padded (const juce::AudioBuffer<float>& samples, double silenceSeconds)
{
    juce::AudioBuffer<float> result (samples.getNumChannels(), samples.getNumSamples() + (int) (silenceSeconds * rate));
    result.clear();
    for (int channel = 0; channel < samples.getNumChannels(); ++channel)
        result.copyFrom (channel, 0, samples, channel, 0, samples.getNumSamples());
    return result;
}

// Shifts the first channel only, which is enough for the mono stock responses.
juce::AudioBuffer<float> withDcOffset (juce::AudioBuffer<float> samples, float offset)
{
    for (int i = 0; i < samples.getNumSamples(); ++i)
        samples.addSample (0, i, offset);
    return samples;
}

/** The cabinet followed by a second and a half of a room's decaying noise, 40 dB below its peak. */
juce::AudioBuffer<float> withRoomTail (const juce::AudioBuffer<float>& samples)
{
    auto result = padded (samples, 1.5);
    const auto level = 0.01f * samples.getMagnitude (0, 0, samples.getNumSamples());
    // A fixed seed makes the noise, and with it the measured loudness, the same in each run.
    juce::Random random (7);
    for (int i = samples.getNumSamples(); i < result.getNumSamples(); ++i)
    {
        // Seconds since the tail began. With the time constant of 0.3 s the noise has fallen to
        // e^-5, below 1% of its starting level, after 1.5 s.
        const auto t = (i - samples.getNumSamples()) / rate;
        result.addSample (0, i, level * (random.nextFloat() * 2.0f - 1.0f) * (float) std::exp (-t / 0.3));
    }
    return result;
}

// The second channel is a scaled copy of the first: -6 dB is a factor of about 0.5.
juce::AudioBuffer<float> stereoPair (const juce::AudioBuffer<float>& samples, double secondChannelDecibels)
{
    juce::AudioBuffer<float> result (2, samples.getNumSamples());
    result.copyFrom (0, 0, samples, 0, 0, samples.getNumSamples());
    result.copyFrom (1, 0, samples, 0, 0, samples.getNumSamples());
    result.applyGain (1, 0, result.getNumSamples(), (float) juce::Decibels::decibelsToGain (secondChannelDecibels));
    return result;
}

struct LevelCase
{
    std::string label;
    int stock;  // the cabinet the response is made from, and whose loudness it must match
    // Gets the decoded stock response and returns the altered one to be written to the file; two
    // channels in the result also switch on the balance check.
    std::function<juce::AudioBuffer<float> (const juce::AudioBuffer<float>&)> make;
};

// Both ways of playing go through throughSlotA and differ only in how slot A is filled, so a
// loudness difference comes from the loading.
class UserImpulseLevel : public ::testing::TestWithParam<LevelCase>
{
protected:
    static double playedThroughFile (const juce::AudioBuffer<float>& response, juce::AudioBuffer<float>* output = nullptr)
    {
        const auto file = juce::File::createTempFile (".wav");
        EXPECT_TRUE (TestWavFiles::write (file, response, rate, 32));
        auto result = throughSlotA ([&] (DualIRLoader& loader) { loader.loadFile (DualIRLoader::A, file); });
        // The file may go now: throughSlotA has waited for the load and its loader no longer
        // exists.
        file.deleteFile();
        if (output != nullptr)
            *output = result;
        return loudnessDecibels (result);
    }

    static double playedThroughStock (int index)
    {
        return loudnessDecibels (throughSlotA ([index] (DualIRLoader& loader) { loader.setStock (DualIRLoader::A, index); }));
    }
};

TEST_P (UserImpulseLevel, PlaysTheDemoClipAsLoudAsTheStockCabinetItWasMadeFrom)
{
    const auto& c = GetParam();
    const auto response = c.make (stockResponse (c.stock));
    juce::AudioBuffer<float> output;
    // The played audio is handed out through output for the balance check below, so this line must
    // run first.
    EXPECT_NEAR (playedThroughFile (response, &output), playedThroughStock (c.stock), 1.0);

    if (response.getNumChannels() == 2)
    {
        // The pair was made 6 dB apart. Levelling each channel by itself would match the loudness
        // but bring this difference to 0.
        EXPECT_NEAR (rmsDecibels (output, 0) - rmsDecibels (output, 1), 6.0, 0.1) << "the balance is kept";
    }
}

const auto identity = [] (const juce::AudioBuffer<float>& samples) { return samples; };

INSTANTIATE_TEST_SUITE_P (
    Responses, UserImpulseLevel,
    ::testing::Values (
        LevelCase { "OpenCeramicAtMinus20dB", 0, [] (const auto& s) { return scaledBy (s, -20.0); } },
        LevelCase { "OpenCeramicAsItIs", 0, identity },
        LevelCase { "OpenCeramicAtPlus12dB", 0, [] (const auto& s) { return scaledBy (s, 12.0); } },
        LevelCase { "OpenAlnicoAtMinus20dB", 1, [] (const auto& s) { return scaledBy (s, -20.0); } },
        LevelCase { "OpenAlnicoAsItIs", 1, identity },
        LevelCase { "OpenAlnicoAtPlus12dB", 1, [] (const auto& s) { return scaledBy (s, 12.0); } },
        LevelCase { "ClosedHeavyAtMinus20dB", 2, [] (const auto& s) { return scaledBy (s, -20.0); } },
        LevelCase { "ClosedHeavyAsItIs", 2, identity },
        LevelCase { "ClosedHeavyAtPlus12dB", 2, [] (const auto& s) { return scaledBy (s, 12.0); } },
        LevelCase { "OpenAlnicoWithDcOffset", 1, [] (const auto& s) { return withDcOffset (s, 0.01f * s.getMagnitude (0, 0, s.getNumSamples())); } },
        LevelCase { "OpenAlnicoWithLongQuietRoomTail", 1, withRoomTail },
        LevelCase { "ClosedHeavyStereoPairSixDecibelsApart", 2, [] (const auto& s) { return stereoPair (s, -6.0); } },
        // Finite, but its energy would overflow a float (3e38 squared): it plays at the stock level too.
        LevelCase { "OpenCeramicReaching3e38", 0, [] (const auto& s) { return withPeak (s, 3.0e38); } }),
    test_support::ByLabel());

// Needs no parameter and so runs once. It compares file with file at 0.1 dB, tighter than the 1 dB
// allowed against the stock cabinet: a level taken as an average over the file's length would
// shift with the padding.
TEST_F (UserImpulseLevel, ThreeSecondsOfTrailingSilenceMoveNothing)
{
    const auto cabinet = stockResponse (1);
    EXPECT_NEAR (playedThroughFile (padded (cabinet, 3.0)), playedThroughFile (cabinet), 0.1);
}

} // namespace
