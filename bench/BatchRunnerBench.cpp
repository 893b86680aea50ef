/*
 * Measures how the throughput of batch rendering changes with the thread count. A set of decaying
 * sine notes is written to a temporary folder once, and every benchmark run renders all of them
 * into a second folder. That output folder and the batch record are remade while the timer is
 * paused, so the timed part is the runner's construction and its run. The returned tally supplies
 * both the failure check and the seconds of audio behind the reported rate.
 */
#include "tools/cli/batch/BatchRunner.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <benchmark/benchmark.h>

namespace
{
constexpr int fileCount = 96;
constexpr double secondsPerFile = 2.0;
constexpr double sampleRate = 48000.0;

/** The inputs of every run: DI-like notes, made once. */
const juce::File& inputFolder()
{
    static const juce::File folder = []
    {
        const auto made = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("ostravel-batch-bench-inputs");
        made.deleteRecursively();
        made.createDirectory();

        const auto samples = (int) (secondsPerFile * sampleRate);
        juce::AudioBuffer<float> note (1, samples);
        for (int index = 0; index < fileCount; ++index)
        {
            // Each file is a semitone above the last: index 12 gives 164.8 Hz and index 95 about
            // 19.9 kHz, still below half the sample rate.
            const auto frequency = 82.4 * std::pow (2.0, index / 12.0);
            for (int i = 0; i < samples; ++i)
                note.setSample (0, i, 0.4f * (float) (std::exp (-1.5 * i / sampleRate) * std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate)));

            juce::WavAudioFormat wav;
            // The writer owns the released stream and completes the WAV header when it is
            // destroyed at the end of each pass.
            std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (
                made.getChildFile ("di" + juce::String (index) + ".wav").createOutputStream().release(), sampleRate, 1, 24, {}, 0));
            writer->writeFromAudioSampleBuffer (note, 0, samples);
        }
        return made;
    }();
    return folder;
}

struct NoReport : ostravel_cli::BatchReport
{
    void finished (const Finished&, const Tally&) override {}
    void ended (const Tally&) override {}
};

/** 96 two-second files (three per thread at eight threads and more) at the default settings, on 1, 2, 4 and every core: "audio_s_per_s" is
    seconds of audio rendered per second of wall time, to compare with N times the one-thread figure. */
void batchOnThreads (benchmark::State& state)
{
    const auto threads = (int) state.range (0);
    const auto outputs = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("ostravel-batch-bench-outputs");
    std::vector<ostravel_cli::RenderOptions> jobs (fileCount);
    for (int index = 0; index < fileCount; ++index)
    {
        // The first call writes the input files, so that work falls before the timed loop.
        jobs[(size_t) index].input = inputFolder().getChildFile ("di" + juce::String (index) + ".wav");
        jobs[(size_t) index].output = outputs.getChildFile ("out" + juce::String (index) + ".wav");
    }

    double audioSeconds = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        outputs.deleteRecursively();
        outputs.createDirectory();
        ostravel_cli::BatchRecord record (outputs, {});
        NoReport report;
        state.ResumeTiming();

        const auto tally = ostravel_cli::BatchRunner (threads).run (jobs, record, report);
        // A failed file would mean less work and a flattering time, so the row is marked as an
        // error.
        if (tally.rendered != fileCount)
            state.SkipWithError ("a render failed");
        audioSeconds += tally.audioSeconds;
    }

    state.counters["audio_s_per_s"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
    outputs.deleteRecursively();
}
} // namespace

// Wall time is needed because CPU time would by default count the calling thread alone. One
// iteration already renders 96 * 2 = 192 seconds of audio.
BENCHMARK (batchOnThreads)->Arg (1)->Arg (2)->Arg (4)->Arg (8)->Arg (juce::SystemStats::getNumCpus())
    ->Unit (benchmark::kSecond)->UseRealTime()->Iterations (1);
