#include "framework/dsp/ImpulseWavReader.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <limits>

namespace amp_dsp
{

namespace
{
    constexpr double maximumSeconds = 2.0;
}

ImpulseWavReader::Outcome ImpulseWavReader::readFile (const juce::String& path, ImpulseAudio& audio)
{
    if (! juce::File::isAbsolutePath (path))
        return Outcome::missing;

    const juce::File file (path);
    if (! file.existsAsFile())
        return Outcome::missing;

    auto stream = std::make_unique<juce::FileInputStream> (file);
    if (stream->openedOk() && readStream (std::move (stream), audio))
        return Outcome::read;

    // A file deleted while it was being opened is missing rather than unreadable.
    return file.existsAsFile() ? Outcome::unreadable : Outcome::missing;
}

bool ImpulseWavReader::readStream (std::unique_ptr<juce::InputStream> stream, ImpulseAudio& audio)
{
    if (stream == nullptr)
        return false;

    const auto streamLength = stream->getTotalLength();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));

    if (reader == nullptr || reader->lengthInSamples < 1 || reader->sampleRate <= 0.0)
        return false;

    const auto length = juce::jmin (reader->lengthInSamples, (juce::int64) (reader->sampleRate * maximumSeconds));
    const auto channels = reader->numChannels == 0 ? 1 : (reader->numChannels > 2 ? 2 : (int) reader->numChannels);

    // JUCE's reader makes up samples missing from a cut-off file as silence: a file that cannot
    // hold the samples it claims is unreadable, which also keeps a false length from allocating.
    const auto bytesPerFrame = (juce::int64) reader->numChannels * reader->bitsPerSample / 8;

    if (length < 1 || length > std::numeric_limits<int>::max() || length * bytesPerFrame > streamLength)
        return false;

    audio.samples.setSize (channels, (int) length);

    if (! reader->read (&audio.samples, 0, (int) length, 0, true, channels == 2))
        return false;

    for (int channel = 0; channel < channels; ++channel)
    {
        auto* samples = audio.samples.getWritePointer (channel);

        for (int i = 0; i < (int) length; ++i)
            if (! std::isfinite (samples[i]))
                samples[i] = 0.0f;
    }

    audio.sampleRate = reader->sampleRate;
    return true;
}

} // namespace amp_dsp
