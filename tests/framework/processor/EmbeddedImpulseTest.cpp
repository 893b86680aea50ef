/*
 * Covers the codec that carries an impulse response inside a saved session as an element of claims
 * (channels, rate, length, format), a checksum and compressed Base64 samples. Audio is built by
 * formula, encoded, sent through XML text and decoded, and must come back identical. Encoding
 * gives an invalid tree for audio it will not carry; decoding reports a failure and leaves its
 * output empty. Refusals are provoked by altering a valid element or with handMade, which builds
 * one without the encoder.
 */
#include "framework/processor/EmbeddedImpulse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using amp_dsp::ImpulseAudio;
using amp_ui::EmbeddedImpulse;

ImpulseAudio audioOf (int channels, int length, double rate, const std::function<float (int, int)>& sample)
{
    ImpulseAudio audio;
    audio.samples.setSize (channels, length);
    audio.sampleRate = rate;
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
            audio.samples.setSample (c, i, sample (c, i));
    return audio;
}

// Scatters values over whole steps of the given bit depth. The multiplier is odd and the ranges
// used are powers of two, so all values from -1 to one step below 1 occur before any repeats. For
// 16 bits and i = 1: (7919 - 32768) / 32768 = -0.758. The product is an int, so i must stay below
// about 271000.
float steps (int i, int bits, int range)
{
    return (float) ((i * 7919 % range) - range / 2) / (float) std::ldexp (1.0, bits - 1);
}

juce::ValueTree throughXml (const juce::ValueTree& element)
{
    // Going through text turns the typed properties into strings, as in a stored session, so
    // decode has to read its numbers from text.
    return juce::ValueTree::fromXml (*juce::parseXML (element.toXmlString()));
}

/** The zip and PNG CRC-32, bit by bit: a reference independent of the one under test. */
juce::uint32 crc32 (const juce::MemoryBlock& bytes)
{
    juce::uint32 crc = 0xffffffffu;
    for (size_t i = 0; i < bytes.getSize(); ++i)
    {
        crc ^= (juce::uint8) bytes[i];
        // The mask 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied only for a set bit.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

/** An element written by hand: the given packed samples under the given claims. */
juce::ValueTree handMade (int channels, int rate, int length, const char* format, int bits, const juce::MemoryBlock& packed)
{
    juce::MemoryOutputStream checked;
    // The checksum covers these four numbers as little-endian ints and then the uncompressed
    // samples, so a changed claim is caught even when the data is intact. Their order has to match
    // what decode expects.
    for (const auto number : { channels, rate, length, bits })
        checked.writeInt (number);
    checked.write (packed.getData(), packed.getSize());

    juce::MemoryOutputStream compressed;
    {
        // The inner scope matters: the compressor writes its last bytes when it is destroyed, and
        // the compressed data is incomplete until then.
        juce::GZIPCompressorOutputStream zlib (compressed);
        zlib.write (packed.getData(), packed.getSize());
    }

    juce::ValueTree element (EmbeddedImpulse::elementType);
    element.setProperty ("slot", "A", nullptr);
    element.setProperty ("channels", channels, nullptr);
    element.setProperty ("sampleRate", rate, nullptr);
    element.setProperty ("length", length, nullptr);
    element.setProperty ("sampleFormat", format, nullptr);
    // Hex conversion drops leading zeros, so a checksum of 0xabcd has to be padded to 0000abcd.
    element.setProperty ("checksum", juce::String::toHexString ((juce::int64) crc32 (checked.getMemoryBlock())).paddedLeft ('0', 8), nullptr);
    element.setProperty ("data", juce::Base64::toBase64 (compressed.getData(), compressed.getDataSize()), nullptr);
    return element;
}

//==============================================================================
struct RoundTripCase
{
    const char* name;
    ImpulseAudio audio;
    const char* expectedFormat;
};

TEST (EmbeddedImpulse, EveryResponseComesBackBitForBitInTheSmallestExactFormat)
{
    // The format depends on the values, not on their origin: 8-bit steps go into int16. -1 and
    // 32767/32768 are the two ends of int16, and 1.0 already lies beyond them. Negative zero has
    // no integer form, so one such sample forces float32. The last row holds 2 x 524288 x 4 bytes,
    // exactly 4 MiB.
    const RoundTripCase cases[] {
        { "16-bit steps, mono", audioOf (1, 2048, 48000.0, [] (int, int i) { return steps (i, 16, 65536); }), "int16" },
        { "8-bit steps, stereo", audioOf (2, 500, 44100.0, [] (int c, int i) { return steps (i + c, 8, 256); }), "int16" },
        { "full scale both ways", audioOf (1, 2, 48000.0, [] (int, int i) { return i == 0 ? -1.0f : 32767.0f / 32768.0f; }), "int16" },
        { "24-bit steps, stereo", audioOf (2, 3000, 96000.0, [] (int c, int i) { return steps (i * (c + 1), 24, 1 << 24); }), "int24" },
        { "float samples", audioOf (2, 1000, 48000.0, [] (int c, int i) { return (float) std::sin (0.01 * i + c) * 0.7f; }), "float32" },
        { "a negative zero", audioOf (1, 4, 48000.0, [] (int, int i) { return i == 2 ? -0.0f : 0.25f; }), "float32" },
        { "beyond full scale", audioOf (1, 3, 48000.0, [] (int, int i) { return (float) i; }), "float32" },
        { "two seconds at the largest rate that fits", audioOf (2, 2 * 262144, 262144.0, [] (int, int i) { return (float) (i % 100) * 1.0e-3f; }), "float32" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto element = EmbeddedImpulse::encode ("B", c.audio);
        ASSERT_TRUE (element.isValid());
        EXPECT_EQ (element["slot"].toString(), "B");
        EXPECT_EQ (element["sampleFormat"].toString(), c.expectedFormat);
        EXPECT_EQ ((int) element["channels"], c.audio.samples.getNumChannels());
        EXPECT_EQ ((int) element["length"], c.audio.samples.getNumSamples());

        ImpulseAudio decoded;
        ASSERT_TRUE (EmbeddedImpulse::decode (throughXml (element), decoded).wasOk());
        EXPECT_TRUE (decoded.isIdenticalTo (c.audio));
    }
}

TEST (EmbeddedImpulse, ASilentTailTakesLittleRoom)
{
    // 50 ms of response in 24-bit steps, then silence to two seconds: the silence costs less than
    // a hundredth of its size.
    const auto tail = audioOf (2, 96000, 48000.0, [] (int, int i) { return i < 2400 ? steps (i, 24, 1 << 24) : 0.0f; });
    const auto bytes = [] (int frames) { return 2 * frames * 3; };
    const auto element = EmbeddedImpulse::encode ("A", tail);
    // The bound is (14400 + 5616) * 4 / 3 = 26688 Base64 characters, against 768000 for the same
    // samples uncompressed.
    EXPECT_LT (element["data"].toString().length(), (bytes (2400) + bytes (96000 - 2400) / 100) * 4 / 3);
}

TEST (EmbeddedImpulse, AudioThatNoLoaderReadOrThatIsTooLargeIsNotCarried)
{
    // The first row lasts exactly two seconds, so its 9.6 MB are what rules it out, not its
    // length. The second is tiny, but 100 frames at 48 Hz last 2.08 seconds.
    const std::pair<const char*, ImpulseAudio> cases[] {
        { "more than the size a state carries", audioOf (2, 2 * 600000, 600000.0, [] (int, int i) { return (float) i * 1.0e-7f; }) },
        { "longer than two seconds", audioOf (1, 100, 48.0, [] (int, int) { return 0.5f; }) },
        { "three channels", audioOf (3, 10, 48000.0, [] (int, int) { return 0.5f; }) },
        { "a rate that is not a whole number", audioOf (1, 10, 44100.5, [] (int, int) { return 0.5f; }) },
        { "no samples", audioOf (1, 0, 48000.0, [] (int, int) { return 0.5f; }) },
    };

    for (const auto& [name, audio] : cases)
        EXPECT_FALSE (EmbeddedImpulse::encode ("A", audio).isValid()) << name;
}

TEST (EmbeddedImpulse, RefusesWhatItWouldNotWriteWhateverTheClaims)
{
    const auto audio = audioOf (2, 300, 48000.0, [] (int c, int i) { return steps (i + 3 * c, 24, 1 << 24); });
    const auto valid = EmbeddedImpulse::encode ("A", audio);
    const auto with = [&valid] (const char* property, const juce::var& value)
    {
        // Copies of a ValueTree share one node, so without createCopy a change would reach valid
        // and the rows built after it.
        auto element = valid.createCopy();
        element.setProperty (property, value, nullptr);
        return element;
    };

    const auto data = valid["data"].toString();
    juce::MemoryBlock nan (4);
    // Packed samples are little-endian, so the bits of this NaN are put in that order on any
    // machine.
    const auto nanBits = juce::ByteOrder::swapIfBigEndian (0x7fc00000u);
    nan.copyFrom (&nanBits, 0, 4);

    // Several rows are wrong in one respect only. The hand-made int16 rows have a matching
    // checksum but 6 bytes for 2 samples, or 4 bytes for 3. One channel of 600 frames needs the
    // same 1800 bytes as two of 300, so it takes the checksum over the claims to tell them apart.
    // The corrupted character becomes B if it was A and A otherwise, so it does change.
    const std::pair<const char*, juce::ValueTree> cases[] {
        { "another element", juce::ValueTree ("PARAM") },
        { "no data", with ("data", juce::var()) },
        { "data that is not Base64", with ("data", data.replaceSection (10, 1, "*")) },
        { "data cut short", with ("data", data.substring (0, data.length() / 2)) },
        { "a corrupted byte", with ("data", data.replaceSection (data.length() / 2, 1, data[data.length() / 2] == 'A' ? "B" : "A")) },
        { "more samples than it claims", handMade (1, 48000, 2, "int16", 16, juce::MemoryBlock (6, true)) },
        { "fewer samples than it claims", handMade (1, 48000, 3, "int16", 16, juce::MemoryBlock (4, true)) },
        { "a channel count of 3", with ("channels", 3) },
        { "a channel count of 0", with ("channels", 0) },
        { "a channel count of 1.5", with ("channels", "1.5") },
        { "one channel for two channels' data", with ("channels", 1) },
        { "one channel twice as long, the same bytes", with ("channels", 1).setProperty ("length", 600, nullptr) },
        { "a negative rate", with ("sampleRate", -48000) },
        { "a rate of 0", with ("sampleRate", 0) },
        { "a fractional rate", with ("sampleRate", "48000.5") },
        { "a rate that is not a number", with ("sampleRate", "fast") },
        { "another rate", with ("sampleRate", 44100) },
        { "a length beyond two seconds", with ("length", 96001) },
        { "a huge length", with ("length", "2147483647") },
        { "a length past an int", with ("length", "99999999999") },
        { "a length of 0", with ("length", 0) },
        { "an unknown sample format", with ("sampleFormat", "int8") },
        { "another sample format", with ("sampleFormat", "int16") },
        { "a wrong checksum", with ("checksum", "00000000") },
        { "no checksum", with ("checksum", juce::var()) },
        { "huge data for its claims", with ("data", juce::String::repeatedString ("AAAA", 1 << 20)) },
        { "a float that is not a number", handMade (1, 48000, 1, "float32", 32, nan) },
    };

    ImpulseAudio decoded;
    // Unless these two elements are accepted, the refusals below could come from something common
    // to all rows and would prove nothing.
    ASSERT_TRUE (EmbeddedImpulse::decode (valid, decoded).wasOk());
    ASSERT_TRUE (EmbeddedImpulse::decode (handMade (1, 48000, 1, "float32", 32, juce::MemoryBlock (4, true)), decoded).wasOk())
        << "the hand-made element is sound apart from what each case breaks";

    for (const auto& [name, element] : cases)
    {
        ImpulseAudio untouched;
        const auto result = EmbeddedImpulse::decode (element, untouched);
        EXPECT_TRUE (result.failed()) << name;
        EXPECT_TRUE (result.getErrorMessage().isNotEmpty()) << name;
        // A refusal must leave the caller's audio as it was, which is why each row starts with a
        // new, empty one.
        EXPECT_EQ (untouched.samples.getNumSamples(), 0) << name;
    }
}

} // namespace
