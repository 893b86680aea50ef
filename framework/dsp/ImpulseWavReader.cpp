#include "framework/dsp/ImpulseWavReader.h"

#include "framework/untrusted/RegularFileStream.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <limits>

namespace amp_dsp
{

namespace
{
    constexpr double maximumSeconds = 2.0;

    /** How much of a file the WAV reader may see: two seconds of eight 32-bit channels at
        192 kHz (12 MB) with ample room for the chunks before them. Whatever a file's size or its
        chunks claim, nothing past this is read. */
    constexpr juce::int64 maximumBytesSeen = 32 * 1024 * 1024;
}

ImpulseWavReader::Outcome ImpulseWavReader::readFile (const juce::String& path, ImpulseAudio& audio)
{
    if (! juce::File::isAbsolutePath (path))
        return Outcome::missing;

    // Anything but a regular file is refused at once: the worker never waits on a FIFO.
    auto refusal = amp_ui::FileRefusal::none;
    auto file = amp_ui::RegularFileStream::open (juce::File (path), refusal);
    if (file == nullptr)
        return refusal == amp_ui::FileRefusal::missing || refusal == amp_ui::FileRefusal::brokenLink ? Outcome::missing : Outcome::unreadable;

    auto seen = std::make_unique<juce::SubregionStream> (file.release(), 0, maximumBytesSeen, true);
    return readStream (std::move (seen), audio) ? Outcome::read : Outcome::unreadable;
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
