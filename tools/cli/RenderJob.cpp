/*
 * Renders one WAV file through the amplifier into a stereo WAV. RenderJob::run calls render, which
 * checks the files, configures a fresh processor, waits for its cabinets, then reads, processes
 * and writes block by block and commits the output at the end. Failures travel back as
 * juce::Result, while notices, peak, clipping count and the interrupted flag collect in the
 * Outcome. The order matters: the bus layout precedes preparation, and the writer is closed before
 * the commit.
 */
#include "tools/cli/RenderJob.h"

#include "tools/cli/ParameterAssignment.h"
#include "tools/cli/StateFile.h"
#include "tools/cli/output/AtomicOutputFile.h"
#include "framework/editor/IrStatusText.h"
#include "framework/presets/PresetLibrary.h"
#include "framework/untrusted/RegularFileStream.h"
#include "framework/untrusted/UntrustedFile.h"
#include "product/processor/VeskerAmpProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <array>

namespace ostravel_cli
{

namespace
{
    constexpr int outputChannels = 2;
    constexpr int cabinetLoadTimeoutMs = 30000;

    // A sample at exactly 1.0 or -1.0 does not count. Channels are counted separately, so one
    // stereo moment can add two.
    juce::int64 countBeyondFullScale (const float* samples, int count)
    {
        return std::count_if (samples, samples + count, [] (float sample) { return std::abs (sample) > 1.0f; });
    }

    // The output is stereo even for a mono input. Any count other than 1 maps to stereo, so the
    // caller must have limited it to 1 or 2.
    juce::AudioProcessor::BusesLayout layoutFor (int inputChannels)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (inputChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        return layout;
    }

    // Returns null with error set on failure. The error string must be empty on entry, because the
    // return statement tests it to decide whether the reader is handed out.
    std::unique_ptr<juce::AudioFormatReader> openWav (const juce::File& file, juce::String& error)
    {
        auto refusal = amp_ui::FileRefusal::none;
        auto stream = amp_ui::RegularFileStream::open (file, refusal);
        if (stream == nullptr)
        {
            error = "cannot read '" + file.getFullPathName() + "': " + amp_ui::describe (refusal);
            return {};
        }

        juce::WavAudioFormat wav;
        // The reader takes over the stream, hence release(); the true argument has the stream
        // deleted if no reader can be made.
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));
        // A file without any samples is refused here too, so the caller can rely on a positive
        // rate and length.
        if (reader == nullptr || reader->sampleRate <= 0.0 || reader->lengthInSamples < 1)
            error = "'" + file.getFullPathName() + "' is not a readable WAV file";

        return error.isEmpty() ? std::move (reader) : nullptr;
    }

    struct ImpulseOption
    {
        amp_dsp::DualIRLoader::Slot slot;
        const char* statusPrefix;
        juce::File file;
    };

    // Pairs each loader slot with its option, so that configure and checkImpulses go through the
    // slots in the same way. A default File means the option was not given.
    std::array<ImpulseOption, 2> impulseOptions (const RenderOptions& options)
    {
        return { { { amp_dsp::DualIRLoader::A, "IR A: ", options.impulseA }, { amp_dsp::DualIRLoader::B, "IR B: ", options.impulseB } } };
    }

    juce::Result unknownPreset (const juce::String& name)
    {
        return juce::Result::fail ("unknown preset '" + name + "' ('ostravel-cli presets' lists them)");
    }

    // The lookup comes first because indexOf reports an unknown name as a negative number, which
    // must not reach the list access.
    juce::Result applyPreset (VeskerAmpProcessor& processor, const juce::String& name)
    {
        const auto library = amp_ui::PresetLibrary::standardFor (processor);
        const auto index = library.indexOf (name);
        if (index < 0)
            return unknownPreset (name);

        return library.apply (library.getPresets()[(size_t) index], processor);
    }

    /** Everything a user asks for before playback, in this order: preset, state, parameter
        values, impulse responses. */
    juce::Result configure (VeskerAmpProcessor& processor, const RenderOptions& options)
    {
        if (options.presetName.isNotEmpty())
            if (const auto applied = applyPreset (processor, options.presetName); applied.failed())
                return applied;

        if (options.stateToRestore != juce::File())
            if (const auto restored = StateFile::restore (processor, options.stateToRestore); restored.failed())
                return restored;

        // Applied after the preset and the state, so an explicit value overrides what either of
        // them set.
        if (const auto assigned = ParameterAssignment::applyAll (options.assignments, processor); assigned.failed())
            return assigned;

        for (const auto& impulse : impulseOptions (options))
        {
            if (impulse.file == juce::File())
                continue;

            // Refusing here gives the precise reason. Whether the content is readable audio is
            // checked later by checkImpulses, once loading has ended.
            if (const auto refusal = amp_ui::UntrustedFile::refusalFor (impulse.file); refusal != amp_ui::FileRefusal::none)
                return juce::Result::fail ("impulse response cannot read '" + impulse.file.getFullPathName() + "': " + amp_ui::describe (refusal));

            processor.getIrLoader().loadFile (impulse.slot, impulse.file);
        }

        return juce::Result::ok();
    }

    /** Once loaded: an impulse response named here that the loader could not read fails the
        render; whatever else a slot's status line would say is worth a notice. */
    juce::Result checkImpulses (VeskerAmpProcessor& processor, const RenderOptions& options, juce::StringArray& notices)
    {
        const auto& loader = processor.getIrLoader();

        for (const auto& impulse : impulseOptions (options))
        {
            // The loader's path is compared with the requested one: if they differ, the slot did
            // not take the file, and rendering on would use another cabinet than the one asked
            // for.
            if (impulse.file != juce::File() && loader.getFilePath (impulse.slot) != impulse.file.getFullPathName())
                return juce::Result::fail ("impulse response '" + impulse.file.getFullPathName() + "' is not a readable WAV file");

            const auto status = loader.getStatus (impulse.slot);
            if (status.notice != amp_dsp::DualIRLoader::Notice::none)
                notices.add (amp_ui::IrStatusText::describe (impulse.statusPrefix, status));
        }

        return juce::Result::ok();
    }

    // Fills outcome as it goes, so notices and the peak so far survive a failure. A requested
    // state file is saved before the first block, and nothing here removes it if the render fails
    // later.
    juce::Result render (const RenderOptions& options, RenderJob::Progress& progress, RenderJob::Outcome& outcome)
    {
        if (options.input == options.output)
            return juce::Result::fail ("the output must not overwrite the input '" + options.input.getFullPathName() + "'");

        juce::String error;
        const auto reader = openWav (options.input, error);
        // The message from openWav starts with 'cannot read' or the quoted path, so 'input ' in
        // front completes the sentence.
        if (reader == nullptr)
            return juce::Result::fail ("input " + error);

        const auto inputChannels = (int) reader->numChannels;
        if (inputChannels < 1 || inputChannels > 2)
            return juce::Result::fail ("input has " + juce::String (inputChannels) + " channels; only mono and stereo are supported");

        // Before the work, so that a render never runs only to find it has nowhere to go.
        if (const auto writable = AtomicOutputFile::checkTarget (options.output, options.overwrite); writable.failed())
            return writable;

        VeskerAmpProcessor processor;
        if (! processor.setBusesLayout (layoutFor (inputChannels)))
            return juce::Result::fail ("the processor refused a " + juce::String (inputChannels) + "-channel input");

        if (const auto configured = configure (processor, options); configured.failed())
            return configured;

        const auto sampleRate = reader->sampleRate;
        const auto blockSize = options.blockSize;
        // Set before prepareToPlay, so that the processor already knows it runs offline, and at
        // which rate and block size, when it prepares.
        processor.setNonRealtime (true);
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);

        // Offline there is time to wait: never start on a cabinet that is still loading.
        if (! processor.getIrLoader().waitUntilLoaded (cabinetLoadTimeoutMs))
            return juce::Result::fail ("the cabinet impulse responses did not load in time");

        // Has to follow the wait: before loading ends, the slot's path and status would not yet
        // tell whether the file was accepted.
        if (const auto checked = checkImpulses (processor, options, outcome.notices); checked.failed())
            return checked;

        // Saved once the files are read, so that the state carries their audio.
        if (options.stateToSave != juce::File())
            if (const auto saved = StateFile::save (processor, options.stateToSave); saved.failed())
                return saved;

        AtomicOutputFile output (options.output, options.overwrite);
        if (const auto opened = output.open(); opened.failed())
            return opened;

        // Declared after output, so on an early return the writer and its stream are destroyed
        // before the output object.
        std::unique_ptr<juce::AudioFormatWriter> writer;
        {
            auto stream = output.createStream();
            juce::WavAudioFormat wav;
            writer.reset (wav.createWriterFor (stream.get(), sampleRate, outputChannels, options.bitsPerSample(), {}, 0));
            if (writer == nullptr)
                return juce::Result::fail ("cannot write a WAV file at " + juce::String (sampleRate) + " Hz");
            // The writer now owns the stream. Releasing only after the null check keeps the stream
            // owned here, and so freed, when no writer could be made.
            stream.release();
        }

        juce::AudioBuffer<float> buffer (outputChannels, blockSize);
        juce::MidiBuffer midi;
        const auto inputSamples = reader->lengthInSamples;
        // The tail is silence fed in after the input so that the sound can ring out: 2 seconds at
        // 48000 Hz add 96000 samples.
        const auto totalSamples = inputSamples + (juce::int64) std::llround (options.tailSeconds * sampleRate);

        // The last block may be short: 1200 samples in blocks of 512 start at 0, 512 and 1024,
        // with counts of 512, 512 and 176.
        for (juce::int64 position = 0; position < totalSamples; position += blockSize)
        {
            // Polled once per block, so a stop waits for the current block at most. Returning here
            // skips commit().
            if (progress.stopRequested())
            {
                outcome.interrupted = true;
                return juce::Result::fail ("interrupted; '" + options.output.getFullPathName() + "' not written");
            }

            const auto count = (int) juce::jmin ((juce::int64) blockSize, totalSamples - position);
            // The final true keeps the allocated memory when the last block shrinks. Clearing is
            // needed because the buffer still holds the previous output, and a read may leave the
            // second channel or the tail untouched.
            buffer.setSize (outputChannels, count, false, false, true);
            buffer.clear();

            // With 1000 input samples and blocks of 512, the block at 512 reads 488 and leaves 24
            // silent; at 1024 the difference is -24, which is limited to 0, and nothing is read.
            const auto fromInput = (int) juce::jlimit ((juce::int64) 0, (juce::int64) count, inputSamples - position);
            if (fromInput > 0 && ! reader->read (buffer.getArrayOfWritePointers(), inputChannels, position, fromInput))
                return juce::Result::fail ("read error in '" + options.input.getFullPathName() + "'");

            // Works in place: the buffer goes in holding the input and comes out holding the
            // stereo result. It has two channels even for mono input, since the output needs both.
            processor.processBlock (buffer, midi);

            for (int channel = 0; channel < outputChannels; ++channel)
            {
                outcome.peak = juce::jmax (outcome.peak, buffer.getMagnitude (channel, 0, count));
                // A float file keeps values above full scale, so they count as clipped only for
                // the integer formats. The peak is tracked for all formats.
                if (options.format != RenderOptions::SampleFormat::float32)
                    outcome.clippedSamples += countBeyondFullScale (buffer.getReadPointer (channel), count);
            }

            if (! writer->writeFromAudioSampleBuffer (buffer, 0, count))
                return output.writeFailed();
            // The last block ends exactly at totalSamples, so the final report is 100 percent.
            progress.update (position + count, totalSamples);
        }

        processor.releaseResources();
        // Destroying the writer completes the WAV header and closes the stream, so it has to
        // happen before commit.
        writer.reset();
        if (const auto committed = output.commit(); committed.failed())
            return committed;

        // The duration includes the tail, not just the input.
        outcome.audioSeconds = (double) totalSamples / sampleRate;
        return juce::Result::ok();
    }
}

float RenderJob::Outcome::peakDecibels() const
{
    // Silence has no finite decibel value, so the result stops at -200; a peak of 1.0 gives 0 dB.
    return juce::Decibels::gainToDecibels (peak, -200.0f);
}

juce::String RenderJob::Outcome::clippingWarning() const
{
    if (clippedSamples == 0)
        return {};

    // The amplifier and cabinets can peak above full scale, which only a float file keeps.
    const auto peakDb = peakDecibels();
    // The plus sign is added by hand because String writes none: a peak of 1.5 reads as +3.5 dBFS.
    return juce::String (clippedSamples) + " samples clipped at full scale (peak " + (peakDb >= 0.0f ? "+" : "")
         + juce::String (peakDb, 1) + " dBFS); use --bits 32f or lower output_level";
}

// Lets a caller test names without rendering. It stops at the first unknown one and gives the same
// message a render would; an empty list passes.
juce::Result RenderJob::checkPresetNames (const juce::StringArray& names)
{
    VeskerAmpProcessor processor;
    const auto library = amp_ui::PresetLibrary::standardFor (processor);
    for (const auto& name : names)
        if (library.indexOf (name) < 0)
            return unknownPreset (name);

    return juce::Result::ok();
}

RenderJob::Outcome RenderJob::run (const RenderOptions& options, Progress& progress)
{
    Outcome outcome;
    outcome.result = render (options, progress, outcome);
    // After a failure there is no finished file to warn about, so the count is reset and
    // clippingWarning() returns an empty text. Notices, peak and the interrupted flag are kept.
    if (outcome.result.failed())
        outcome.clippedSamples = 0;
    return outcome;
}

} // namespace ostravel_cli
