/*
 * Writes, encodes and reads WAV audio for tests. write and read go through JUCE's WAV format,
 * while encode lays out the bytes by hand, which lets a test choose the header form and add extra
 * chunks around the audio. encode first gathers the samples and the format fields in streams of
 * their own, because a chunk's size precedes its data, then wraps the finished body in the RIFF
 * header.
 */
#include "tests/support/TestWavFiles.h"

#include <cmath>
#include <cstring>

namespace test_support
{

bool TestWavFiles::write (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, int bitsPerSample)
{
    // JUCE's file stream appends to an existing file, so old contents must go first.
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (! stream->openedOk())
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), bitsPerSample, {}, 0));
    if (writer == nullptr)
        return false;

    // The writer owns the stream from here on. Releasing it only after the null check means a
    // failed creation still frees the stream, and a successful one does not delete it twice.
    stream.release();
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

juce::MemoryBlock TestWavFiles::encode (const juce::AudioBuffer<float>& audio, int sampleRate, const Layout& layout)
{
    const auto channels = audio.getNumChannels();
    const auto bytesPerSample = layout.bitsPerSample / 8;
    const auto isFloat = layout.coding == Layout::Coding::floatingPoint;

    juce::MemoryOutputStream samples;
    for (int i = 0; i < audio.getNumSamples(); ++i)
        for (int c = 0; c < channels; ++c)
        {
            const auto value = audio.getSample (c, i);
            if (isFloat)
            {
                samples.writeFloat (value);
                continue;
            }

            const auto fullScale = std::ldexp (1.0, layout.bitsPerSample - 1);
            // At 16 bits full scale is 32768: 0.5 becomes 16384, -1.0 becomes -32768, and 1.0 is
            // held to 32767, the largest value that fits.
            const auto word = (juce::int64) juce::jlimit (-fullScale, fullScale - 1.0, std::round (value * fullScale));
            // Low byte first, as WAV stores its words.
            for (int b = 0; b < bytesPerSample; ++b)
                samples.writeByte ((char) (word >> (8 * b)));
        }

    juce::MemoryOutputStream format;
    // The extensible tag says nothing of the coding, so PCM or float is then told by the
    // sub-format further down.
    const auto tag = layout.extensible ? 0xfffe : (isFloat ? 3 : 1);
    format.writeShort ((short) tag);
    format.writeShort ((short) channels);
    format.writeInt (sampleRate);
    // Bytes per second, then bytes per frame: 24-bit stereo at 48 kHz gives 288000 and 6.
    format.writeInt (sampleRate * channels * bytesPerSample);
    format.writeShort ((short) (channels * bytesPerSample));
    format.writeShort ((short) layout.bitsPerSample);
    if (layout.extensible)
    {
        // The size of the extension that follows: 2 bytes of valid bits, 4 of speaker mask and 16
        // of sub-format GUID.
        format.writeShort (22);
        format.writeShort ((short) layout.bitsPerSample);
        // Front centre for mono, front left and right for stereo, and the back pair added for
        // other counts.
        format.writeInt (channels == 1 ? 0x4 : (channels == 2 ? 0x3 : 0x33));
        // KSDATAFORMAT_SUBTYPE_PCM or _IEEE_FLOAT: the format tag, then 00 00 00 00 10 00 80 00 00 AA 00 38 9B 71.
        format.writeInt (isFloat ? 3 : 1);
        const juce::uint8 guidTail[] { 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };
        format.write (guidTail, sizeof (guidTail));
    }

    juce::MemoryOutputStream body;
    const auto chunk = [&body] (const char* id, const void* data, size_t size)
    {
        body.write (id, 4);
        // The stored size leaves out the pad byte: "ID3 tag" is written as size 7 but takes 8
        // bytes.
        body.writeInt ((int) size);
        body.write (data, size);
        if (size % 2 != 0)
            body.writeByte (0);  // chunks start on even offsets
    };

    const auto oddChunk = [&] (const char* id, const char* text) { chunk (id, text, std::strlen (text)); };

    body.write ("WAVE", 4);
    if (layout.oddSizedChunks)
        oddChunk ("JUNK", "padding, odd");
    chunk ("fmt ", format.getData(), format.getDataSize());
    if (layout.oddSizedChunks)
    {
        // WAV numbers are little-endian, and chunk copies these bytes as they lie in memory.
        const auto frames = juce::ByteOrder::swapIfBigEndian ((juce::uint32) audio.getNumSamples());
        chunk ("fact", &frames, sizeof (frames));
        const char info[] { 'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 5, 0, 0, 0, 'R', 'o', 'o', 'm', 0, 0 };  // an odd sub-chunk, padded
        chunk ("LIST", info, sizeof (info));
    }
    chunk ("data", samples.getData(), samples.getDataSize());
    if (layout.oddSizedChunks)
        oddChunk ("id3 ", "ID3 tag");

    juce::MemoryOutputStream file;
    file.write ("RIFF", 4);
    // The RIFF size covers "WAVE" and all the chunks, but not the 8 bytes of "RIFF" and the size
    // itself.
    file.writeInt ((int) body.getDataSize());
    file.write (body.getData(), body.getDataSize());
    return file.getMemoryBlock();
}

TestWavFiles::Contents TestWavFiles::read (const juce::File& file)
{
    Contents contents;
    juce::WavAudioFormat wav;
    // The stream is handed over to the reader; true has it deleted when no reader can be made. The
    // contents then go back as default-constructed.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return contents;

    contents.audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&contents.audio, 0, (int) reader->lengthInSamples, 0, true, true);
    contents.sampleRate = reader->sampleRate;
    contents.bitsPerSample = (int) reader->bitsPerSample;
    return contents;
}

} // namespace test_support
