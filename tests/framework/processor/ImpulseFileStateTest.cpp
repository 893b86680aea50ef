/*
 * Runs whole sessions through a processor to check what becomes of a user's impulse-response file
 * when it is present, broken, missing, moved, changed or too large to carry. The usual path is to
 * save a state from one processor, disturb the file or the state, restore into a new processor,
 * and compare the status line, the rendered samples and the saved XML. Samples are compared
 * exactly, which works because render feeds the same seeded noise in the same block size. Loading
 * takes its own time, so play and render wait for the loader first.
 */
#include "framework/editor/IrStatusText.h"
#include "framework/processor/SavedState.h"
#include "tests/support/LevelMatching.h"
#include "tests/support/ParameterValues.h"
#include "tests/support/TestAmpProcessor.h"
#include "tests/support/TestWavFiles.h"

#include <gtest/gtest.h>

namespace
{
using test_support::TestAmpProcessor;
using test_support::TestWavFiles;
using Slot = amp_dsp::DualIRLoader::Slot;

constexpr int loadTimeoutMs = 60000;

juce::AudioBuffer<float> decayingNoise (int channels, int length, int seed, double decaySamples)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (channels, length);
    // Channel c has its 0.7 spike at sample c, so two channels differ from the start; the noise
    // adds at most 0.3, which keeps the peak within 1. The noise envelope falls to about 37
    // percent after decaySamples. One seeded generator supplies the values, so equal arguments
    // give equal buffers.
    for (int c = 0; c < channels; ++c)
        for (int n = 0; n < length; ++n)
            buffer.setSample (c, n, (n == c ? 0.7f : 0.0f) + 0.3f * (random.nextFloat() * 2.0f - 1.0f) * (float) std::exp (-n / decaySamples));
    return buffer;
}

/** A user's session with impulse-response files in a folder of its own: the processors it makes
    play at 48 kHz once their cabinets have loaded. */
class ImpulseFileState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile only picks an unused name in the temporary directory; the next line makes
        // it a folder.
        folder = juce::File::createTempFile ("ostravel-ir-state-test");
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File writeWav (const char* name, const juce::AudioBuffer<float>& audio, double rate = 48000.0) const
    {
        const auto file = folder.getChildFile (name);
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns one.
        EXPECT_TRUE (TestWavFiles::write (file, audio, rate, 32));
        return file;
    }

    static void play (TestAmpProcessor& processor)
    {
        // The block size has to cover the 512 samples that render sends at a time. A failed ASSERT
        // below leaves only this helper, not the test that called it.
        processor.prepareToPlay (48000.0, 512);
        ASSERT_TRUE (processor.getIrLoader().waitUntilLoaded (loadTimeoutMs));
    }

    /** The same noise through the processor, after the cabinets have loaded. */
    static juce::AudioBuffer<float> render (TestAmpProcessor& processor)
    {
        EXPECT_TRUE (processor.getIrLoader().waitUntilLoaded (loadTimeoutMs));
        juce::Random random (99);
        // 8192 samples are exactly 16 blocks of 512; with a remainder the last copyFrom would run
        // past the end of output.
        juce::AudioBuffer<float> output (2, 8192);
        juce::AudioBuffer<float> block (2, 512);
        juce::MidiBuffer midi;

        for (int start = 0; start < output.getNumSamples(); start += 512)
        {
            // processBlock works in place, so the block holds output afterwards and needs new
            // input on each round.
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                    block.setSample (c, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));

            processor.processBlock (block, midi);
            for (int c = 0; c < 2; ++c)
                output.copyFrom (c, start, block, c, 0, 512);
        }

        return output;
    }

    static void expectIdentical (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected)
    {
        // ASSERT stops at the first difference instead of reporting up to 16384 of them, but it
        // leaves only this helper and the calling test goes on.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < expected.getNumSamples(); ++i)
                ASSERT_EQ (actual.getSample (c, i), expected.getSample (c, i)) << "channel " << c << ", sample " << i;
    }

    static juce::MemoryBlock save (juce::AudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    static void restore (juce::AudioProcessor& processor, const juce::MemoryBlock& block)
    {
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }

    static std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
    {
        return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    }

    static int embeddedAudioElements (const juce::MemoryBlock& block)
    {
        const auto xml = xmlOf (block);
        int count = 0;
        for (auto* element : xml->getChildWithTagNameIterator ("IR_AUDIO"))
            count += element != nullptr ? 1 : 0;
        return count;
    }

    static juce::MemoryBlock stateNaming (const juce::File& fileA)
    {
        // The state holds paths but no parameter values and no IR_AUDIO, so a processor restored
        // from it depends on the file itself and on default parameters.
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML ("<QUELLORN_STATE irAPath=\"" + fileA.getFullPathName() + "\" irBPath=\"\"/>"), block);
        return block;
    }

    /** A session that played the file in a slot (and only that slot): what it played and the
        state it saved. */
    struct Session
    {
        juce::AudioBuffer<float> played;
        juce::MemoryBlock saved;
    };

    static Session sessionWith (Slot slot, const juce::File& file)
    {
        TestAmpProcessor processor;
        processor.getIrLoader().loadFile (slot, file);
        // Blend 0 is slot A alone and 1 is slot B alone, which keeps the stock cabinet in the
        // other slot out of the played audio.
        test_support::setPlainValue (processor, "ir_blend", slot == Slot::B ? 1.0f : 0.0f);
        play (processor);
        auto played = render (processor);
        return { std::move (played), save (processor) };
    }

    /** A processor that has restored the block and plays. */
    static std::unique_ptr<TestAmpProcessor> restoredFrom (const juce::MemoryBlock& block)
    {
        auto processor = std::make_unique<TestAmpProcessor>();
        // Restoring comes before play so that play prepares the processor with the restored files
        // and waits for them to load.
        restore (*processor, block);
        play (*processor);
        return processor;
    }

    /** What a processor plays on its default stock cabinets. */
    static juce::AudioBuffer<float> stockCabinetsRender()
    {
        TestAmpProcessor reference;
        play (reference);
        return render (reference);
    }

    static juce::String statusLine (TestAmpProcessor& processor, Slot slot)
    {
        return amp_ui::IrStatusText::describe (slot == Slot::A ? "IR A: " : "IR B: ", processor.getIrLoader().getStatus (slot));
    }

    juce::File folder;
};

TEST_F (ImpulseFileState, ABrokenFileIsSaidChangesNothingAndIsNotSaved)
{
    const auto broken = folder.getChildFile ("Broken.wav");
    broken.replaceWithText ("This is a text file with a .wav name.");

    TestAmpProcessor processor;
    play (processor);
    // Here the file is chosen in a running processor, and a failed choice leaves the saved path
    // empty. In the next test the path comes from a state, and there it survives the failed load.
    processor.getIrLoader().loadFile (Slot::B, broken);
    const auto output = render (processor);

    EXPECT_EQ (statusLine (processor, Slot::B), "IR B: cannot read Broken.wav (1x12 Open Ceramic plays)");
    expectIdentical (output, stockCabinetsRender());

    const auto saved = save (processor);
    EXPECT_EQ (xmlOf (saved)->getStringAttribute ("irBPath"), "");
    EXPECT_EQ (embeddedAudioElements (saved), 0);
}

TEST_F (ImpulseFileState, ABrokenFileNamedByAStateIsSaidAndKept)
{
    const auto broken = folder.getChildFile ("Broken.wav");
    broken.replaceWithText ("This is a text file with a .wav name.");

    const auto processor = restoredFrom (stateNaming (broken));
    EXPECT_EQ (statusLine (*processor, Slot::A), "IR A: cannot read Broken.wav (1x12 Open Alnico plays)");
    expectIdentical (render (*processor), stockCabinetsRender());
    // Saving where the file cannot be read must not lose the session's reference to it.
    EXPECT_EQ (xmlOf (save (*processor))->getStringAttribute ("irAPath"), broken.getFullPathName());
}

TEST_F (ImpulseFileState, AMissingFileIsSaidKeptInTheStateAndPlaysOnceItIsBack)
{
    const auto response = decayingNoise (1, 2000, 1, 300.0);
    const auto file = writeWav ("Closet 2x12.wav", response);
    const auto away = folder.getChildFile ("elsewhere.wav");
    // Recorded while the file is still in place, as the reference for the recovered processor at
    // the end.
    const auto withFile = sessionWith (Slot::A, file);

    // A state from before audio was carried names the file only.
    ASSERT_TRUE (file.moveFileTo (away));
    TestAmpProcessor missing;
    restore (missing, stateNaming (file));
    // Checked before play, so the restore itself has to notice the missing file.
    EXPECT_EQ (statusLine (missing, Slot::A), "IR A: missing Closet 2x12.wav (1x12 Open Alnico plays)") << "said at once";
    play (missing);
    EXPECT_EQ (statusLine (missing, Slot::A), "IR A: missing Closet 2x12.wav (1x12 Open Alnico plays)");
    expectIdentical (render (missing), stockCabinetsRender());

    const auto savedWhileMissing = save (missing);
    EXPECT_EQ (xmlOf (savedWhileMissing)->getStringAttribute ("irAPath"), file.getFullPathName());
    EXPECT_EQ (embeddedAudioElements (savedWhileMissing), 0);

    ASSERT_TRUE (away.moveFileTo (file));
    const auto recovered = restoredFrom (savedWhileMissing);
    EXPECT_EQ (statusLine (*recovered, Slot::A), "IR A: Closet 2x12.wav (48000 Hz" + test_support::gainSaid (response, 48000.0) + ")");
    // The recovered state holds the default ir_blend while sessionWith set 0, so this match also
    // needs a default that plays slot A alone.
    expectIdentical (render (*recovered), withFile.played);
}

TEST_F (ImpulseFileState, AMovedFilePlaysFromTheSessionsCopySampleForSample)
{
    const auto response = decayingNoise (2, 3000, 2, 400.0);
    const auto file = writeWav ("Closet 2x12.wav", response);
    const auto original = sessionWith (Slot::B, file);
    EXPECT_EQ (embeddedAudioElements (original.saved), 1);

    ASSERT_TRUE (file.moveFileTo (folder.getChildFile ("moved.wav")));
    const auto restored = restoredFrom (original.saved);
    EXPECT_EQ (statusLine (*restored, Slot::B), "IR B: Closet 2x12.wav (48000 Hz" + test_support::gainSaid (response, 48000.0) + ", session copy)");
    expectIdentical (render (*restored), original.played);

    const auto savedAgain = save (*restored);
    // The saved path still names the file's old place; nothing tells the processor where the file
    // went.
    EXPECT_EQ (xmlOf (savedAgain)->getStringAttribute ("irBPath"), file.getFullPathName());
    EXPECT_EQ (xmlOf (savedAgain)->getChildByName ("IR_AUDIO")->toString(), xmlOf (original.saved)->getChildByName ("IR_AUDIO")->toString())
        << "the copy travels on unchanged";
}

TEST_F (ImpulseFileState, AFileChangedSinceTheSessionPlaysTheSessionsCopy)
{
    const auto response = decayingNoise (1, 2000, 3, 300.0);
    const auto file = writeWav ("cab.wav", response);
    const auto original = sessionWith (Slot::A, file);
    const auto gain = test_support::gainSaid (response, 48000.0);
    EXPECT_EQ (statusLine (*restoredFrom (original.saved), Slot::A), "IR A: cab.wav (48000 Hz" + gain + ")")
        << "the file as saved is simply the file";

    // Name, length and rate stay the same and only the seed differs, so neither the path nor those
    // properties give the change away.
    writeWav ("cab.wav", decayingNoise (1, 2000, 4, 300.0));
    const auto changed = restoredFrom (original.saved);
    EXPECT_EQ (statusLine (*changed, Slot::A), "IR A: cab.wav (48000 Hz" + gain + ", session copy)") << "the saved audio's gain";
    expectIdentical (render (*changed), original.played);
}

TEST_F (ImpulseFileState, HostileEmbeddedAudioIsRefusedAsIfThereWereNone)
{
    const auto response = decayingNoise (1, 2000, 5, 300.0);
    const auto file = writeWav ("cab.wav", response);
    const auto original = sessionWith (Slot::A, file);

    auto xml = xmlOf (original.saved);
    // The samples stay intact and only the checksum is wrong, so a decoder that skipped the check
    // would still have playable audio, and the half of the test without the file would show it.
    xml->getChildByName ("IR_AUDIO")->setAttribute ("checksum", "12345678");
    juce::MemoryBlock hostile;
    juce::AudioProcessor::copyXmlToBinary (*xml, hostile);

    const auto withFile = restoredFrom (hostile);
    EXPECT_EQ (statusLine (*withFile, Slot::A), "IR A: cab.wav (48000 Hz" + test_support::gainSaid (response, 48000.0) + ")");
    expectIdentical (render (*withFile), original.played);

    ASSERT_TRUE (file.deleteFile());
    const auto withoutFile = restoredFrom (hostile);
    EXPECT_EQ (statusLine (*withoutFile, Slot::A), "IR A: missing cab.wav (1x12 Open Alnico plays)");
    expectIdentical (render (*withoutFile), stockCabinetsRender());
    // The refused copy is dropped and does not travel on into the next saved state.
    EXPECT_EQ (embeddedAudioElements (save (*withoutFile)), 0);
}

TEST_F (ImpulseFileState, TheCopyGoesWithItsFileAndNeverIntoTheParameterTree)
{
    const auto file = writeWav ("cab.wav", decayingNoise (1, 2000, 6, 300.0));
    TestAmpProcessor processor;
    restore (processor, sessionWith (Slot::A, file).saved);
    // The restored state did carry a copy, so its absence here shows that the audio is held apart
    // from the parameters.
    EXPECT_FALSE (processor.apvts.copyState().getChildWithName ("IR_AUDIO").isValid());

    // Picking a stock cabinet through its parameter gives up the user file, and the path and the
    // carried audio must both leave the state with it.
    test_support::setPlainValue (processor, "ir_a_stock", 2.0f);
    const auto afterStockChoice = save (processor);
    EXPECT_EQ (xmlOf (afterStockChoice)->getStringAttribute ("irAPath"), "");
    EXPECT_EQ (embeddedAudioElements (afterStockChoice), 0);
}

TEST_F (ImpulseFileState, ChoosingTheStockCabinetAlreadySelectedReplacesAUserFile)
{
    const auto file = writeWav ("cab.wav", decayingNoise (1, 2000, 7, 300.0));
    TestAmpProcessor processor;
    play (processor);

    processor.applyStockChoice (Slot::A);
    // A timeout of 0 leaves no time for a load to finish, so success means that none was started.
    EXPECT_TRUE (processor.getIrLoader().waitUntilLoaded (0)) << "nothing to replace, nothing asked";

    processor.getIrLoader().loadFile (Slot::A, file);
    ASSERT_TRUE (processor.getIrLoader().waitUntilLoaded (loadTimeoutMs));
    // Nothing in this test changes ir_a_stock, so there is no parameter change to react to; the
    // call itself has to replace the file.
    processor.applyStockChoice (Slot::A);
    EXPECT_EQ (processor.getIrLoader().getFilePath (Slot::A), "");
    EXPECT_EQ (statusLine (processor, Slot::A), "IR A: 1x12 Open Alnico (48000 Hz)");

    // Past the crossfade, the slot plays what a processor that never had the file plays.
    TestAmpProcessor reference;
    play (reference);
    // The first 8192 samples, about 171 ms at 48 kHz, are thrown away to let the crossfade end.
    // The reference renders them too, so both processors have had the same input when they are
    // compared.
    render (processor);
    render (reference);
    expectIdentical (render (processor), render (reference));
}

TEST_F (ImpulseFileState, AFileTooLargeToCarryKeepsItsPathOnly)
{
    // Two seconds of stereo float at 600 kHz: 9.6 MB of samples.
    const auto file = writeWav ("huge.wav", decayingNoise (2, 1200000, 8, 30000.0), 600000.0);
    // 1200000 frames at 600 kHz last exactly two seconds, so it is the size and not the length
    // that keeps this audio out of the state.
    const auto saved = sessionWith (Slot::A, file).saved;
    EXPECT_EQ (xmlOf (saved)->getStringAttribute ("irAPath"), file.getFullPathName());
    EXPECT_EQ (embeddedAudioElements (saved), 0);
}

//==============================================================================
/** An impulse response as other programs write them, for the round trip through a session. */
struct ThirdPartyResponse
{
    const char* name;
    int channels;
    int sampleRate;
    int frames;
    // Holds the coding, the bits per sample and two flags, which go with Extensible and
    // WithOddChunks in the case names below.
    TestWavFiles::Layout layout;
};

void PrintTo (const ThirdPartyResponse& response, std::ostream* os) { *os << response.name; }

// WithParamInterface is used because ImpulseFileState already derives from Test; TestWithParam
// would bring in a second Test base.
class ThirdPartyResponses : public ImpulseFileState,
                            public ::testing::WithParamInterface<ThirdPartyResponse>
{
};

TEST_P (ThirdPartyResponses, TravelInTheSessionAndPlaySampleForSampleWithoutTheirFile)
{
    const auto& response = GetParam();
    const auto file = folder.getChildFile ("room.wav");
    // The decay of 0.02 times the rate is 20 ms at any rate: 960 samples at 48 kHz and 1920 at 96
    // kHz.
    const auto bytes = TestWavFiles::encode (decayingNoise (response.channels, response.frames, 10, response.sampleRate * 0.02),
                                             response.sampleRate, response.layout);
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

    TestAmpProcessor original;
    original.getIrLoader().loadFile (Slot::A, file);
    play (original);
    const auto loaded = original.getIrLoader().getFileAudio (Slot::A);
    ASSERT_NE (loaded, nullptr);
    // The gain is worked out from the audio as loaded, because the file's bit depth and the limits
    // checked below can make it differ from the generated noise.
    const auto gain = test_support::gainSaid (*loaded);
    ASSERT_EQ (statusLine (original, Slot::A), "IR A: room.wav (" + juce::String (response.sampleRate) + " Hz" + gain + ")");
    const auto played = render (original);
    const auto saved = save (original);

    // Never plays; it only supplies the parameter tree that SavedState::read takes.
    TestAmpProcessor parameters;
    const auto state = amp_ui::SavedState::read (saved.getData(), (int) saved.getSize(), parameters.apvts);
    const auto& carried = state.embeddedAudio (Slot::A);
    ASSERT_NE (carried.audio, nullptr) << carried.refusal;
    // The session keeps at most two channels and two seconds, at the file's own rate: four
    // channels become 2 and 120000 frames at 48 kHz become 96000, while 20000 frames at 96 kHz
    // stay as they are.
    EXPECT_EQ (carried.audio->samples.getNumChannels(), juce::jmin (response.channels, 2));
    EXPECT_EQ (carried.audio->sampleRate, response.sampleRate);
    EXPECT_EQ (carried.audio->samples.getNumSamples(), juce::jmin (response.frames, 2 * response.sampleRate));

    ASSERT_TRUE (file.deleteFile());
    const auto restored = restoredFrom (saved);
    EXPECT_EQ (statusLine (*restored, Slot::A), "IR A: room.wav (" + juce::String (response.sampleRate) + " Hz" + gain + ", session copy)");
    expectIdentical (render (*restored), played);
}

using Coding = TestWavFiles::Layout::Coding;

// Row names become test names, so they have to be unique and hold only letters, digits and
// underscores. The last row, at 2.5 seconds, is the only one that reaches the length limit.
INSTANTIATE_TEST_SUITE_P (
    ImpulseFileState, ThirdPartyResponses,
    ::testing::Values (
        ThirdPartyResponse { "Pcm16Mono48k", 1, 48000, 4800, { Coding::integer, 16, false, false } },
        ThirdPartyResponse { "Pcm24StereoWithOddChunks44k1", 2, 44100, 22050, { Coding::integer, 24, false, true } },
        ThirdPartyResponse { "Pcm32StereoExtensible96k", 2, 96000, 9600, { Coding::integer, 32, true, false } },
        ThirdPartyResponse { "Float32MonoWithOddChunks96k", 1, 96000, 20000, { Coding::floatingPoint, 32, false, true } },
        ThirdPartyResponse { "Float32FourChannelsExtensible48k", 4, 48000, 6000, { Coding::floatingPoint, 32, true, false } },
        ThirdPartyResponse { "Pcm24FourChannelsExtensibleWithOddChunks44k1", 4, 44100, 4410, { Coding::integer, 24, true, true } },
        ThirdPartyResponse { "Pcm16StereoLongerThanTwoSeconds48k", 2, 48000, 120000, { Coding::integer, 16, false, false } }),
    [] (const ::testing::TestParamInfo<ThirdPartyResponse>& param) { return std::string (param.param.name); });

} // namespace
