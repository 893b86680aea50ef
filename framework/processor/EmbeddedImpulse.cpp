/*
 * Turns an impulse response into a value tree element that fits in a saved state, and back again
 * without losing a bit. Encoding picks the smallest sample format that is exact, packs the samples
 * into bytes, compresses them and writes them as Base64 beside a checksum. Decoding takes the same
 * steps backwards and tests each property before relying on it, and the caller's audio is replaced
 * only once everything has passed. Both directions share the size limits, the byte layout and the
 * checksum, so a change to one of these also affects elements already saved.
 */
#include "framework/processor/EmbeddedImpulse.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace amp_ui
{

namespace
{
    // These names are part of the stored format: an element saved under other names would fail to
    // decode.
    const juce::Identifier channelsProperty { "channels" };
    const juce::Identifier sampleRateProperty { "sampleRate" };
    const juce::Identifier lengthProperty { "length" };
    const juce::Identifier sampleFormatProperty { "sampleFormat" };
    const juce::Identifier checksumProperty { "checksum" };
    const juce::Identifier dataProperty { "data" };

    // The loader reads no more than two seconds, so no state it wrote carries more.
    constexpr double maximumSeconds = 2.0;

    struct SampleFormat
    {
        const char* name;
        int bits;  // 16 and 24 are integers, 32 is float
        int bytes() const noexcept { return bits / 8; }
        bool isFloat() const noexcept { return bits == 32; }
    };

    // Ordered from smallest to largest, because the search takes the first exact match. The float
    // format comes last and accepts any samples.
    constexpr SampleFormat sampleFormats[] { { "int16", 16 }, { "int24", 24 }, { "float32", 32 } };

    // Gives 32768 for 16 bits and 8388608 for 24 bits, the integer that stands for a sample value
    // of 1.0.
    double fullScale (const SampleFormat& format) { return std::ldexp (1.0, format.bits - 1); }

    /** Every sample a whole step of the format within its range (negative zero would come back
        positive, so it needs the float format). */
    bool holdsExactly (const SampleFormat& format, const juce::AudioBuffer<float>& samples)
    {
        if (format.isFloat())
            return true;

        // A sample of 0.5 becomes 16384 and fits int16. One of 2^-20 becomes 0.03125, not a whole
        // step, but is exactly 8 in int24. A sample of 1.0 lies one step above the integer range
        // and needs float, as does one that is not a number, since it never equals itself.
        const auto scale = fullScale (format);

        for (int channel = 0; channel < samples.getNumChannels(); ++channel)
            for (int i = 0; i < samples.getNumSamples(); ++i)
            {
                const auto sample = samples.getSample (channel, i);
                const auto scaled = (double) sample * scale;

                if (std::signbit (sample) && juce::exactlyEqual (sample, 0.0f))
                    return false;

                if (! juce::exactlyEqual (scaled, std::floor (scaled)) || scaled < -scale || scaled >= scale)
                    return false;
            }

        return true;
    }

    const SampleFormat& smallestExactFormat (const juce::AudioBuffer<float>& samples)
    {
        for (const auto& format : sampleFormats)
            if (holdsExactly (format, samples))
                return format;

        return sampleFormats[std::size (sampleFormats) - 1];
    }

    // Returns null for an unknown name, which decode reports as an error.
    const SampleFormat* formatNamed (const juce::String& name)
    {
        for (const auto& format : sampleFormats)
            if (name == format.name)
                return &format;

        return nullptr;
    }

    // Encoding and decoding apply the same limits, so what one writes the other accepts. At 48000
    // Hz the length may reach 96000 samples. The products are formed in double and 64-bit
    // arithmetic, because a length or rate read from a state can be large enough to overflow an
    // int.
    bool isCarriable (int channels, int sampleRate, int length, const SampleFormat& format)
    {
        return channels >= 1 && channels <= 2 && sampleRate >= 1 && length >= 1 && length <= maximumSeconds * sampleRate
            && (juce::int64) channels * length * format.bytes() <= EmbeddedImpulse::maximumSampleBytes;
    }

    // Writes all of channel 0, then channel 1. The format must hold the samples exactly, because
    // the conversion to an integer would cut off any fraction.
    juce::MemoryBlock pack (const juce::AudioBuffer<float>& samples, const SampleFormat& format)
    {
        juce::MemoryBlock packed ((size_t) samples.getNumChannels() * (size_t) samples.getNumSamples() * (size_t) format.bytes());
        auto* out = static_cast<juce::uint8*> (packed.getData());

        for (int channel = 0; channel < samples.getNumChannels(); ++channel)
            for (int i = 0; i < samples.getNumSamples(); ++i)
            {
                const auto sample = samples.getSample (channel, i);
                juce::uint32 word = 0;

                if (format.isFloat())
                    std::memcpy (&word, &sample, sizeof (word));
                else
                    word = (juce::uint32) (juce::int32) ((double) sample * fullScale (format));

                // The low byte goes first whatever the machine's own order, so a state can move
                // between machines. As int16, -0.5 is -16384 and is stored as the bytes 00 C0.
                for (int byte = 0; byte < format.bytes(); ++byte)
                    *out++ = (juce::uint8) (word >> (8 * byte));
            }

        return packed;
    }

    /** False when a float sample is not a finite number: the loader never keeps one. */
    bool unpack (const juce::MemoryBlock& packed, const SampleFormat& format, juce::AudioBuffer<float>& samples)
    {
        // Nothing checks the end of the input in the loops, so the packed block must hold exactly
        // the bytes that the buffer's size and the format call for; inflate makes sure of that.
        const auto* in = static_cast<const juce::uint8*> (packed.getData());
        const auto signBit = (juce::uint32) 1 << (format.bits - 1);

        for (int channel = 0; channel < samples.getNumChannels(); ++channel)
            for (int i = 0; i < samples.getNumSamples(); ++i)
            {
                juce::uint32 word = 0;
                for (int byte = 0; byte < format.bytes(); ++byte)
                    word |= (juce::uint32) *in++ << (8 * byte);

                float sample = 0.0f;

                if (format.isFloat())
                {
                    std::memcpy (&sample, &word, sizeof (sample));
                    if (! std::isfinite (sample))
                        return false;
                }
                else
                {
                    // Extends the sign of a 16 or 24-bit word: C000 with its sign bit flipped is
                    // 16384, and taking away 32768 gives -16384, which scales back to -0.5.
                    const auto value = (juce::int64) (word ^ signBit) - (juce::int64) signBit;
                    sample = (float) ((double) value / fullScale (format));
                }

                samples.setSample (channel, i, sample);
            }

        return true;
    }

    /** CRC-32 (IEEE 802.3, the one of zip and PNG). */
    class Crc32
    {
    public:
        // The state carries over between calls, so several pieces added in turn give the same
        // result as one joined piece.
        void add (const void* data, size_t size) noexcept
        {
            // Built on first use and then shared; C++ guarantees that the initialisation runs only
            // once, even with several threads.
            static const auto table = []
            {
                std::array<juce::uint32, 256> entries {};
                for (juce::uint32 n = 0; n < 256; ++n)
                {
                    // Each entry is the effect of one byte value on the checksum, worked out bit
                    // by bit, so that the loop below can take whole bytes.
                    auto c = n;
                    for (int k = 0; k < 8; ++k)
                        c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
                    entries[n] = c;
                }
                return entries;
            }();

            const auto* bytes = static_cast<const juce::uint8*> (data);
            for (size_t i = 0; i < size; ++i)
                state = table[(state ^ bytes[i]) & 0xffu] ^ (state >> 8);
        }

        juce::uint32 value() const noexcept { return ~state; }

    private:
        juce::uint32 state = 0xffffffffu;
    };

    // Covers the description as well as the samples, so an altered rate or channel count is
    // noticed even when the sample bytes are intact.
    juce::String checksumOf (int channels, int sampleRate, int length, const SampleFormat& format, const juce::MemoryBlock& packed)
    {
        Crc32 crc;
        for (const auto number : { channels, sampleRate, length, format.bits })
        {
            // The numbers are fed in with the same byte order on all machines, otherwise a state
            // from another one would not match.
            const auto littleEndian = juce::ByteOrder::swapIfBigEndian ((juce::uint32) number);
            crc.add (&littleEndian, sizeof (littleEndian));
        }

        crc.add (packed.getData(), packed.getSize());
        // The wider signed type keeps a large checksum positive. Padding gives a fixed eight
        // digits, which matters because decode compares the texts.
        return juce::String::toHexString ((juce::int64) crc.value()).paddedLeft ('0', 8);
    }

    /** A positive whole number in plain digits that fits an int. */
    bool parseCount (const juce::var& property, int& value)
    {
        // The text form serves both a number set in memory and a string read from XML. Ten digits
        // are enough for the largest int and cannot overflow the 64-bit parse; 9999999999 gets
        // that far and is then refused by the range check.
        const auto text = property.toString();
        if (text.isEmpty() || text.length() > 10 || ! text.containsOnly ("0123456789"))
            return false;

        const auto parsed = text.getLargeIntValue();
        if (parsed < 1 || parsed > std::numeric_limits<int>::max())
            return false;

        value = (int) parsed;
        return true;
    }

    /** The longest Base64 text that zlib's output for this many bytes can take. */
    juce::int64 longestDataText (juce::int64 sampleBytes)
    {
        // Data that does not compress grows slightly, so the bound adds a thousandth and a fixed
        // margin. Base64 then makes four characters of each three bytes begun: 3000 sample bytes
        // give a bound of 3067 and at most 4092 characters.
        const auto compressedBound = sampleBytes + sampleBytes / 1000 + 64;
        return (compressedBound + 2) / 3 * 4;
    }

    /** Exactly the expected number of bytes, and nothing after them. */
    bool inflate (const juce::MemoryBlock& compressed, size_t expectedBytes, juce::MemoryBlock& packed)
    {
        // The stream reads the block in place without copying it, so the block must outlive the
        // stream.
        juce::MemoryInputStream source (compressed, false);
        juce::GZIPDecompressorInputStream zlib (source);

        packed.setSize (expectedBytes);
        if (zlib.read (packed.getData(), (int) expectedBytes) != (int) expectedBytes)
            return false;

        // Asking for one byte more shows whether the data goes on past the expected size, without
        // unpacking the rest.
        char beyond = 0;
        return zlib.read (&beyond, 1) == 0;
    }
}

// Returns an invalid tree when the audio cannot be carried: an empty buffer, more than two
// channels, too long a response or a rate that is not whole.
juce::ValueTree EmbeddedImpulse::encode (const juce::String& slotName, const amp_dsp::ImpulseAudio& audio)
{
    const auto channels = audio.samples.getNumChannels();
    const auto length = audio.samples.getNumSamples();
    const auto sampleRate = juce::roundToInt (audio.sampleRate);
    const auto& format = smallestExactFormat (audio.samples);

    // The rate is stored as a whole number, so one such as 44100.5 is refused rather than rounded.
    if (! juce::exactlyEqual ((double) sampleRate, audio.sampleRate) || ! isCarriable (channels, sampleRate, length, format))
        return {};

    const auto packed = pack (audio.samples, format);
    juce::MemoryOutputStream compressed;
    {
        // The inner scope ends the compressor before its output is used: its destructor writes out
        // what is still held back, and without that the data would be cut short.
        juce::GZIPCompressorOutputStream zlib (compressed);
        zlib.write (packed.getData(), packed.getSize());
    }

    juce::ValueTree element (elementType);
    element.setProperty (slotProperty, slotName, nullptr);
    element.setProperty (channelsProperty, channels, nullptr);
    element.setProperty (sampleRateProperty, sampleRate, nullptr);
    element.setProperty (lengthProperty, length, nullptr);
    element.setProperty (sampleFormatProperty, format.name, nullptr);
    element.setProperty (checksumProperty, checksumOf (channels, sampleRate, length, format, packed), nullptr);
    element.setProperty (dataProperty, juce::Base64::toBase64 (compressed.getData(), compressed.getDataSize()), nullptr);
    return element;
}

// Returns the reason for the first test that fails, and until the last one has passed the caller's
// audio stays as it was.
juce::Result EmbeddedImpulse::decode (const juce::ValueTree& element, amp_dsp::ImpulseAudio& audio)
{
    const auto fail = [] (const char* reason) { return juce::Result::fail (reason); };
    int channels = 0, sampleRate = 0, length = 0;

    if (! element.hasType (elementType))
        return fail ("not impulse-response audio");

    if (! parseCount (element[channelsProperty], channels) || channels > 2)
        return fail ("the channel count is not 1 or 2");

    if (! parseCount (element[sampleRateProperty], sampleRate))
        return fail ("the sample rate is not a whole number of hertz");

    const auto* format = formatNamed (element[sampleFormatProperty].toString());
    if (format == nullptr)
        return fail ("the sample format is not int16, int24 or float32");

    // The length is tested last of the four properties because its limit depends on the channels,
    // the rate and the format.
    if (! parseCount (element[lengthProperty], length) || ! isCarriable (channels, sampleRate, length, *format))
        return fail ("the length is not from one sample to two seconds within the size a state carries");

    const auto sampleBytes = (size_t) channels * (size_t) length * (size_t) format->bytes();
    const auto text = element[dataProperty].toString();

    // Tested before the text is decoded, so an oversized text costs no further memory or time.
    if (text.getNumBytesAsUTF8() > (size_t) longestDataText ((juce::int64) sampleBytes))
        return fail ("the data is longer than its samples could be");

    // Reserves room for three bytes per four characters, so the stream seldom has to grow.
    juce::MemoryOutputStream compressed ((size_t) text.length() / 4 * 3 + 3);
    if (text.isEmpty() || ! juce::Base64::convertFromBase64 (compressed, text))
        return fail ("the data is not Base64");

    juce::MemoryBlock packed;
    if (! inflate (compressed.getMemoryBlock(), sampleBytes, packed))
        return fail ("the data does not hold the samples it claims");

    // Compared before the bytes are turned into samples. The checksum covers the packed bytes, so
    // it does not depend on how they were compressed.
    if (element[checksumProperty].toString() != checksumOf (channels, sampleRate, length, *format, packed))
        return fail ("the checksum does not match the samples");

    juce::AudioBuffer<float> samples (channels, length);
    if (! unpack (packed, *format, samples))
        return fail ("a sample is not a finite number");

    audio.samples = std::move (samples);
    audio.sampleRate = sampleRate;
    return juce::Result::ok();
}

} // namespace amp_ui
