#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace test_support
{

/** WAV files for tests, read and written with JUCE's own WAV format, or laid out byte by byte as
    other programs write them. */
struct TestWavFiles
{
    struct Contents
    {
        juce::AudioBuffer<float> audio;
        double sampleRate = 0.0;
        int bitsPerSample = 0;
    };

    /** How another program might lay a file out. */
    struct Layout
    {
        enum class Coding { integer, floatingPoint };

        Coding coding = Coding::integer;
        int bitsPerSample = 16;        // 16, 24 or 32
        bool extensible = false;       // WAVE_FORMAT_EXTENSIBLE with its sub-format GUID
        bool oddSizedChunks = false;   // odd-sized chunks (with their pad bytes) before, between and after
    };

    /** Writes the buffer; 32 bits means float samples. Returns false when the file could not be written. */
    static bool write (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, int bitsPerSample = 24);

    /** The bytes of a WAV file of the buffer laid out as given (integer samples rounded from the buffer). */
    static juce::MemoryBlock encode (const juce::AudioBuffer<float>& audio, int sampleRate, const Layout& layout);

    /** Reads a whole file; an unreadable file gives an empty buffer and a rate of 0. */
    static Contents read (const juce::File& file);
};

} // namespace test_support
