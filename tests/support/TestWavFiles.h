#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace test_support
{

/** WAV files for tests, read and written with JUCE's own WAV format. */
struct TestWavFiles
{
    struct Contents
    {
        juce::AudioBuffer<float> audio;
        double sampleRate = 0.0;
        int bitsPerSample = 0;
    };

    /** Writes the buffer; 32 bits means float samples. Returns false when the file could not be written. */
    static bool write (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, int bitsPerSample = 24);

    /** Reads a whole file; an unreadable file gives an empty buffer and a rate of 0. */
    static Contents read (const juce::File& file);
};

} // namespace test_support
