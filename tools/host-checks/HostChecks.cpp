/*
 * Gives host programs their main routine, their checks and their WAV input and output. A check
 * that does not hold throws a Failure from require, which unwinds through the command to
 * runHostCommand and becomes a FAIL line and an exit code. Code after a check can therefore rely
 * on it.
 */
#include "HostChecks.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <cmath>
#include <iostream>

namespace host_checks
{

void require (bool condition, const juce::String& what)
{
    if (! condition)
        throw Failure { what };

    std::cout << "ok: " << what << std::endl;
}

juce::AudioBuffer<float> readWav (const juce::File& file, double& sampleRate)
{
    juce::WavAudioFormat wav;
    // The reader takes over the stream; the true argument has the format delete it when no reader
    // can be made.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    require (reader != nullptr, "the input " + file.getFileName() + " reads as WAV");

    juce::AudioBuffer<float> samples ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&samples, 0, samples.getNumSamples(), 0, true, true);
    sampleRate = reader->sampleRate;
    return samples;
}

void writeWav (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate)
{
    // A JUCE file output stream opens an existing file at its end, so an old render has to go
    // first or the new one would be appended to it.
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (file.createOutputStream().release(), sampleRate,
                                                                          (unsigned int) samples.getNumChannels(), 32, {}, 0));
    // The writer completes the WAV header when it is destroyed at the end of this function.
    require (writer != nullptr && writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples()),
             "the render is written to " + file.getFileName());
}

void waitWhilePrepared (const std::function<void (int)>& runMainThread)
{
    runMainThread (1000);
}

int runHostCommand (int argc, char* argv[], const juce::String& command, int minimumArguments,
                    const std::function<int (const juce::StringArray&)>& run, const char* usage)
{
    // The host's own message loop also serves a plug-in whose message queue is a window of this
    // thread (Windows).
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    try
    {
        // StringArray returns an empty string for an index out of range, so reading args[0] is
        // valid even without arguments.
        if (args[0] == command && args.size() >= minimumArguments)
            return run (args);
    }
    catch (const Failure& failure)
    {
        std::cout << "FAIL: " << failure.what << std::endl;
        return 1;
    }

    std::cerr << "usage: " << usage << "\n";
    return 2;
}

void checkAudio (const juce::AudioBuffer<float>& output)
{
    auto finite = true;
    auto peak = 0.0f;
    auto sumOfSquares = 0.0;

    for (int channel = 0; channel < output.getNumChannels(); ++channel)
    {
        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            const auto sample = output.getSample (channel, i);
            // One NaN or infinite sample keeps this false for the rest of the loop. The peak alone
            // would not show a NaN, because comparisons with NaN are false.
            finite = finite && std::isfinite (sample);
            peak = juce::jmax (peak, std::abs (sample));
            sumOfSquares += (double) sample * sample;
        }
    }

    // The divisor is at least 1, so an empty buffer gives an rms of 0 and then fails the silence
    // check. Samples of 0.5 and -0.5 give sqrt (0.5 / 2) = 0.5.
    const auto rms = std::sqrt (sumOfSquares / juce::jmax (1, output.getNumChannels() * output.getNumSamples()));
    std::cout << "peak " << peak << ", rms " << rms << std::endl;
    require (finite, "every output sample is finite");
    // The limit is a peak of 0.001, which is -60 dB relative to full scale.
    require (peak > 1.0e-3f, "the output is not silent");
}

} // namespace host_checks
