/*
 * Times the circuit models one by one, from a single maths function and two diode solvers up to
 * filters, tone stack and power stage. Most cases build one object and hand a lambda to a shared
 * loop, which feeds it a scaled plucked-note signal, one sample per iteration. The object lives
 * outside the lambda, so its state carries on from sample to sample as in running audio. The last
 * case has its own loop, because it processes a whole block per iteration and has to work out the
 * time per sample itself.
 */
#include "framework/dsp/wdf/WdfPassiveToneStack.h"
#include "framework/dsp/wdf/WdfPowerStage.h"
#include "framework/dsp/wdf/WdfRcHighPass.h"
#include "framework/dsp/wdf/WdfRcLowPass.h"
#include "framework/dsp/wdf/WdfValveStage.h"
#include "framework/dsp/wdf/kit/Diode.h"
#include "framework/dsp/wdf/kit/DiodePair.h"
#include "framework/dsp/wdf/kit/ResistiveVoltageSource.h"
#include "framework/dsp/wdf/kit/WrightOmega.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace
{
constexpr double rate = 192000.0;

/** One second of decaying plucked harmonics at 192 kHz, peak about 1. */
const std::vector<double>& pluck()
{
    static const std::vector<double> signal = []
    {
        std::vector<double> x (static_cast<size_t> (rate));
        for (size_t n = 0; n < x.size(); ++n)
        {
            // Time restarts every half second, at samples 0 and 96000. Half a second holds 55
            // whole cycles of 110 Hz, so each harmonic restarts at phase zero, and going from the
            // last sample back to the first is just one more pluck.
            const double t = std::fmod (n / rate, 0.5);
            double v = 0.0;
            // Harmonic h starts at 1/h of the fundamental's level and dies away h times as fast:
            // the time constant is about 333 ms for the first and 56 ms for the sixth.
            for (int h = 1; h <= 6; ++h)
                v += std::exp (-3.0 * h * t) * std::sin (6.283185307179586 * 110.0 * h * t) / h;
            x[n] = v;
        }
        return x;
    }();
    return signal;
}

/** Runs process over the pluck, scaled, and reports time per sample. */
template <typename Process>
void perSample (benchmark::State& state, double scale, Process&& process)
{
    // Fetched before the loop, so building the signal is not part of the first benchmark's time.
    const auto& x = pluck();
    const juce::ScopedNoDenormals noDenormals; // as the processor runs the circuits
    size_t n = 0;
    double sink = 0.0;
    for (auto _ : state)
    {
        // Summing the results and keeping the sum alive after the loop stops the compiler from
        // dropping the calls.
        sink += process (scale * x[n]);
        n = n + 1 == x.size() ? 0 : n + 1;
    }
    benchmark::DoNotOptimize (sink);
    // One iteration is one sample, so the time column reads directly as time per sample.
    state.SetItemsProcessed (state.iterations());
}

// A signal value of 0.5 is scaled to 30 and reaches the function as 22, while silence reaches it
// as -8.
void BM_WrightOmega (benchmark::State& state)
{
    // Arguments as the valve diode meets them: about -8 when silent, up to a few hundred clipping.
    perSample (state, 60.0, [] (double x) { return amp_dsp::wdf::kit::wrightOmega (x - 8.0); });
}
BENCHMARK (BM_WrightOmega);

void BM_DiodeRoot (benchmark::State& state)
{
    using Source = amp_dsp::wdf::kit::ResistiveVoltageSource<double>;
    amp_dsp::wdf::kit::Diode<double, Source> diode (Source (30000.0), 1.0e-9, 0.11);
    perSample (state, 5.0, [&] (double x)
               {
                   // The order matters: the new source voltage must be in place before the solve,
                   // and the reflected wave is read after it.
                   diode.port().setVoltage (x);
                   diode.evaluate();
                   return diode.reflectedWave();
               });
}
BENCHMARK (BM_DiodeRoot);

void BM_DiodePairRoot (benchmark::State& state)
{
    using Source = amp_dsp::wdf::kit::ResistiveVoltageSource<double>;
    amp_dsp::wdf::kit::DiodePair<double, Source> pair (Source (10700.0), 2.5e-8, 0.27);
    // Drive and call order match the single diode's case, though the source resistance and diode
    // constants differ.
    perSample (state, 5.0, [&] (double x)
               {
                   pair.port().setVoltage (x);
                   pair.evaluate();
                   return pair.reflectedWave();
               });
}
BENCHMARK (BM_DiodePairRoot);

void BM_WdfRcHighPass (benchmark::State& state)
{
    amp_dsp::wdf::WdfRcHighPass filter (22.0e-9, 1.0e6);
    filter.prepare (rate);
    // The constructor's 22 nF and 1 megohm alone would put the corner near 7.2 Hz; this moves it
    // to 52 Hz. It runs once, so the row leaves out the cost of changing the cutoff.
    filter.setCutoff (52.0, 100000.0);
    perSample (state, 1.0, [&] (double x) { return filter.process (x); });
}
BENCHMARK (BM_WdfRcHighPass);

void BM_WdfRcLowPass (benchmark::State& state)
{
    amp_dsp::wdf::WdfRcLowPass filter (100000.0, 4.7e-9);
    filter.prepare (rate);
    filter.setCutoff (10400.0, 10000.0);
    perSample (state, 1.0, [&] (double x) { return filter.process (x); });
}
BENCHMARK (BM_WdfRcLowPass);

void BM_WdfValveStage (benchmark::State& state)
{
    amp_dsp::wdf::WdfValveStage stage;
    stage.prepare (rate);
    perSample (state, 2.0, [&] (double x) { return stage.process (x, 1.0); });
}
BENCHMARK (BM_WdfValveStage);

void BM_WdfPassiveToneStack (benchmark::State& state)
{
    amp_dsp::wdf::WdfPassiveToneStack stack;
    stack.prepare (rate);
    perSample (state, 1.0, [&] (double x) { return stack.process (x); });
}
BENCHMARK (BM_WdfPassiveToneStack);

void BM_WdfPassiveToneStackWhileAKnobTurns (benchmark::State& state)
{
    amp_dsp::wdf::WdfPassiveToneStack stack;
    stack.prepare (rate);
    double bass = 0.0;
    perSample (state, 1.0, [&] (double x)
               {
                   // A sweep from 0 to 1 takes 50000 samples, about 0.26 s at 192 kHz, then starts
                   // again. The position differs at every sample, so the gap to the fixed-knob row
                   // is the price of moving a knob.
                   bass = bass >= 1.0 ? 0.0 : bass + 2.0e-5;
                   stack.setPositions (bass, 0.5, 0.6);
                   return stack.process (x);
               });
}
BENCHMARK (BM_WdfPassiveToneStackWhileAKnobTurns);

void BM_WdfPowerStage (benchmark::State& state)
{
    amp_dsp::wdf::WdfPowerStage stage;
    stage.prepare (rate);
    perSample (state, 1.0, [&] (double x) { return stage.process (x); });
}
BENCHMARK (BM_WdfPowerStage);

/** Without feedback, as the product has it. */
amp_dsp::wdf::WdfPowerStage::Params withoutFeedback()
{
    amp_dsp::wdf::WdfPowerStage::Params params;
    // The other parameters keep their defaults.
    params.feedbackAmount = 0.0;
    return params;
}

void BM_WdfPowerStageWithoutFeedback (benchmark::State& state)
{
    amp_dsp::wdf::WdfPowerStage stage;
    stage.setParams (withoutFeedback(), 0.0);
    stage.prepare (rate);
    perSample (state, 1.0, [&] (double x) { return stage.process (x); });
}
BENCHMARK (BM_WdfPowerStageWithoutFeedback);

/** The same in blocks of 256 samples, as the engine runs it; reports time per sample. */
void BM_WdfPowerStageWithoutFeedbackInBlocks (benchmark::State& state)
{
    constexpr size_t blockSize = 256;
    amp_dsp::wdf::WdfPowerStage stage;
    stage.setParams (withoutFeedback(), 0.0);
    stage.prepare (rate);

    const auto& x = pluck();
    const juce::ScopedNoDenormals noDenormals;
    std::vector<double> block (blockSize);
    size_t n = 0;
    for (auto _ : state)
    {
        // The stage works in place, so the block is refilled each time; otherwise the stage would
        // be fed its own output. The copy is inside the timed loop and counts towards the result.
        std::copy (x.begin() + static_cast<std::ptrdiff_t> (n), x.begin() + static_cast<std::ptrdiff_t> (n + blockSize), block.begin());
        stage.process (block.data(), block.data(), blockSize);
        benchmark::DoNotOptimize (block.data());
        // Goes back to the start when another full block would not fit. The 192000 samples hold
        // exactly 750 blocks, so the last one starts at 191744 and every sample is used.
        n = n + 2 * blockSize > x.size() ? 0 : n + blockSize;
    }
    const double samples = static_cast<double> (state.iterations()) * blockSize;
    state.SetItemsProcessed (static_cast<int64_t> (samples));
    // The time column here is per block of 256, so the inverted rate gives seconds per sample, to
    // compare with the sample-by-sample rows.
    state.counters["per_sample"] = benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_WdfPowerStageWithoutFeedbackInBlocks);
} // namespace
