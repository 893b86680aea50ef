#include "tools/cli/RenderCommand.h"

#include "tools/cli/CommandLineTool.h"
#include "tools/cli/ParameterAssignment.h"
#include "tools/cli/RenderOptions.h"
#include "product/processor/VeskerAmpProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <unistd.h>

namespace ostravel_cli
{

namespace
{
    constexpr int outputChannels = 2;

    /** Percentages on stderr, only when someone is watching a terminal. */
    class ProgressReport
    {
    public:
        ProgressReport (std::ostream& errStream, bool quiet, juce::int64 total)
            : err (errStream), enabled (! quiet && isatty (STDERR_FILENO) != 0), totalSamples (juce::jmax ((juce::int64) 1, total)) {}

        void update (juce::int64 done)
        {
            const auto percent = (int) (100 * done / totalSamples);
            if (enabled && percent != lastPercent)
                err << "\rrendering " << percent << "%" << std::flush;
            lastPercent = percent;
        }

        void finish()
        {
            if (enabled)
                err << "\r" << std::string (16, ' ') << "\r" << std::flush;
        }

    private:
        std::ostream& err;
        bool enabled;
        juce::int64 totalSamples;
        int lastPercent = -1;
    };

    juce::AudioProcessor::BusesLayout layoutFor (int inputChannels)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (inputChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        return layout;
    }

    juce::Result render (const RenderOptions& options, std::ostream& err)
    {
        if (! options.input.existsAsFile())
            return juce::Result::fail ("cannot read input '" + options.input.getFullPathName() + "': no such file");

        if (options.input == options.output)
            return juce::Result::fail ("the output must not overwrite the input '" + options.input.getFullPathName() + "'");

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader;

        if (auto stream = options.input.createInputStream())
            reader.reset (wav.createReaderFor (stream.release(), true));
        else
            return juce::Result::fail ("cannot open input '" + options.input.getFullPathName() + "'");

        if (reader == nullptr)
            return juce::Result::fail ("input '" + options.input.getFullPathName() + "' is not a readable WAV file");

        const auto inputChannels = (int) reader->numChannels;
        if (inputChannels < 1 || inputChannels > 2)
            return juce::Result::fail ("input has " + juce::String (inputChannels) + " channels; only mono and stereo are supported");

        if (reader->sampleRate <= 0.0)
            return juce::Result::fail ("input '" + options.input.getFullPathName() + "' has no valid sample rate");

        VeskerAmpProcessor processor;
        if (! processor.setBusesLayout (layoutFor (inputChannels)))
            return juce::Result::fail ("the processor refused a " + juce::String (inputChannels) + "-channel input");

        for (const auto& text : options.assignments)
        {
            ParameterAssignment assignment;
            const auto parsed = ParameterAssignment::parse (text, processor, assignment);
            if (parsed.failed())
                return parsed;
            assignment.apply();
        }

        const auto sampleRate = reader->sampleRate;
        const auto blockSize = options.blockSize;
        processor.setNonRealtime (true);
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);

        // Written beside the output and moved over it only when complete, so a failed render
        // never leaves a half-written file behind.
        juce::TemporaryFile temporary (options.output);
        std::unique_ptr<juce::AudioFormatWriter> writer;
        {
            auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile());
            if (! stream->openedOk())
                return juce::Result::fail ("cannot write output '" + options.output.getFullPathName() + "'");

            writer.reset (wav.createWriterFor (stream.get(), sampleRate, outputChannels, options.bitsPerSample(), {}, 0));
            if (writer == nullptr)
                return juce::Result::fail ("cannot write a WAV file at " + juce::String (sampleRate) + " Hz");
            stream.release();
        }

        juce::AudioBuffer<float> buffer (outputChannels, blockSize);
        juce::MidiBuffer midi;
        const auto totalSamples = reader->lengthInSamples;
        ProgressReport progress (err, options.quiet, totalSamples);

        for (juce::int64 position = 0; position < totalSamples; position += blockSize)
        {
            const auto count = (int) juce::jmin ((juce::int64) blockSize, totalSamples - position);
            buffer.setSize (outputChannels, count, false, false, true);
            buffer.clear();

            if (! reader->read (buffer.getArrayOfWritePointers(), inputChannels, position, count))
                return juce::Result::fail ("read error in '" + options.input.getFullPathName() + "'");

            processor.processBlock (buffer, midi);

            if (! writer->writeFromAudioSampleBuffer (buffer, 0, count))
                return juce::Result::fail ("write error on '" + options.output.getFullPathName() + "'");

            progress.update (position + count);
        }

        processor.releaseResources();
        progress.finish();

        writer.reset();
        if (! temporary.overwriteTargetFileWithTemporary())
            return juce::Result::fail ("cannot write output '" + options.output.getFullPathName() + "'");

        return juce::Result::ok();
    }
}

int runRenderCommand (const juce::StringArray& arguments, std::ostream& err)
{
    RenderOptions options;
    if (const auto parsed = RenderOptions::parse (arguments, options); parsed.failed())
    {
        reportError (err, "render: " + parsed.getErrorMessage());
        return usageError;
    }

    if (const auto rendered = render (options, err); rendered.failed())
    {
        reportError (err, "render: " + rendered.getErrorMessage());
        return failure;
    }

    return success;
}

} // namespace ostravel_cli
