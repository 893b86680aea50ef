/*
 * Reads a WAV file in blocks of about a tenth of a second and prints one pitch reading after each.
 * The channels of a block are averaged into one mono buffer, which is pushed into a single
 * PitchDetector that lives for the whole file, so the blocks must go in order. Bad arguments give
 * usageError; a file that is missing, unreadable or empty gives failure.
 */
#include "tools/cli/TuneCommand.h"

#include "framework/tuner/ChromaticNote.h"
#include "framework/tuner/PitchDetector.h"
#include "tools/cli/CommandLineTool.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <vector>

namespace ostravel_cli
{

namespace
{
    constexpr double readingIntervalSeconds = 0.1;

    juce::String reading (const amp_dsp::PitchDetector::Estimate& estimate)
    {
        if (! estimate.hasPitch)
            return "(no note)";

        const auto note = amp_dsp::ChromaticNote::fromFrequency (estimate.frequencyHz);
        return note.name() + juce::String (note.octave())
             + "\t" + note.centsText() + " cents"
             + "\t" + juce::String (estimate.frequencyHz, 3) + " Hz";
    }
}

int runTuneCommand (const juce::StringArray& arguments, std::ostream& out, std::ostream& err)
{
    if (arguments.size() != 1 || arguments[0].startsWith ("--"))
    {
        reportError (err, "tune expects one IN.wav");
        return usageError;
    }

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (arguments[0]);
    if (! file.existsAsFile())
    {
        reportError (err, "tune: cannot read '" + file.getFullPathName() + "': no such file");
        return failure;
    }

    juce::WavAudioFormat wav;
    // The reader takes over the released stream; the flag has it deleted too if no reader can be
    // made.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    // Later steps rely on this: the rate sets the block length and the channel count is a divisor.
    if (reader == nullptr || reader->sampleRate <= 0.0 || reader->numChannels < 1 || reader->lengthInSamples < 1)
    {
        reportError (err, "tune: '" + file.getFullPathName() + "' is not a readable WAV file");
        return failure;
    }

    const auto channels = (int) reader->numChannels;
    const auto block = juce::jmax (1, (int) std::lround (readingIntervalSeconds * reader->sampleRate));
    juce::AudioBuffer<float> buffer (channels, block);
    std::vector<float> mono ((size_t) block);
    amp_dsp::PitchDetector detector (reader->sampleRate);

    // A last block shorter than the others is not read: 50400 samples at 48000 Hz give ten
    // readings of 4800 and leave 2400 out.
    for (juce::int64 start = 0, index = 1; start + block <= reader->lengthInSamples; start += block, ++index)
    {
        reader->read (&buffer, 0, block, start, true, true);

        std::fill (mono.begin(), mono.end(), 0.0f);
        for (int channel = 0; channel < channels; ++channel)
            juce::FloatVectorOperations::addWithMultiply (mono.data(), buffer.getReadPointer (channel), 1.0f / (float) channels, block);

        detector.push (mono.data(), block);
        // index starts at 1, so the time is the end of the block: 0.100 for the first.
        out << juce::String ((double) index * readingIntervalSeconds, 3) << " s\t" << reading (detector.estimate()) << "\n";
    }

    return success;
}

} // namespace ostravel_cli
