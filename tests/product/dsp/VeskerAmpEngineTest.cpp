/*
 * Checks the amplifier engine mostly by exact comparison. The larger part drives it and a plain
 * reference written out below through the same calls, in scenarios of knob moves, channel
 * switches, mono and stereo blocks, prepares and resets, and demands bit-equal samples and meter
 * after every block, for each instruction set of this CPU. The rest tests single rules directly:
 * parameter clamping, empty blocks, extra channels, non-finite input, low rates, the control laws
 * and the meter. A change to the engine's sound has to be made in the reference as well.
 */
#include "product/dsp/VeskerAmpEngine.h"
#include "tests/support/BuiltForInstructionSet.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
using amp_dsp::VeskerAmpEngine;
using namespace amp_dsp::wdf;

constexpr double twoPi = 6.283185307179586;

/** A plucked low string: a few decaying harmonics, re-plucked every half second. */
float guitar (long long n, double rate, double detune = 1.0)
{
    // Time since the last pluck. At 48 kHz it returns to 0 every 24000 samples, where the sines
    // start from 0 again.
    const double t = std::fmod (static_cast<double> (n) / rate, 0.5);
    double x = 0.0;
    // Harmonic h starts at 1/h of the fundamental and decays h times as fast, so the tone darkens
    // as it rings.
    for (int h = 1; h <= 6; ++h)
        x += std::exp (-3.0 * h * t) * std::sin (twoPi * 110.0 * detune * h * t) / h;
    return static_cast<float> (0.3 * x);
}

/** The engine's per-sample algorithm written out plainly: every control law in every sample, both
    channels always run, the meter's logarithm taken in every sample. */
class StraightforwardEngine
{
public:
    // The circuit values are fixed and set once; prepare and reset leave them alone.
    StraightforwardEngine()
    {
        for (auto& c : circuits)
        {
            c.pentode.setParams (VeskerAmpEngine::pentodeStageParams());
            c.firstTriode.setParams (VeskerAmpEngine::firstTriodeParams());
            c.secondTriode.setParams (VeskerAmpEngine::secondTriodeParams());
            c.toneStack.setParams (VeskerAmpEngine::toneStackParams());
            c.powerStage.setParams (VeskerAmpEngine::powerStageParams(), 0.0);
        }
    }

    void prepare (double rate)
    {
        // Rates of 1000 or less are replaced by 48000, the same rule that the engine's own test
        // below checks.
        sampleRate = rate > 1000.0 ? rate : 48000.0;
        for (auto& c : circuits)
        {
            c.pentode.prepare (sampleRate);
            c.firstTriode.prepare (sampleRate);
            c.secondTriode.prepare (sampleRate);
            c.toneStack.prepare (sampleRate);
            c.topCut.prepare (sampleRate);
            c.powerStage.prepare (sampleRate);
            c.dcBlocker.prepare (sampleRate);
            c.dcBlocker.setCutoff (std::min (12.0, 0.45 * sampleRate), 100000.0);
        }

        for (unsigned i = 0; i < 6; ++i)
        {
            // Bass and treble (2 and 3) ramp over 20 ms, the others over 15 ms: about 960 and 720
            // steps at 48 kHz.
            smoothers[i].reset (static_cast<int> (std::floor ((i == 2 || i == 3 ? 0.02 : 0.015) * sampleRate)));
            // Starts at the stored value without a ramp, so parameters set before prepare apply
            // from the first sample. The channel switch is reduced to 0 or 1 first.
            smoothers[i].setCurrentAndTargetValue (i == 0 ? (raw[0] >= 0.5f ? 1.0f : 0.0f) : raw[i]);
        }
        reset();
    }

    // Clears the circuits and the meter but not the smoothers: a ramp under way carries on after a
    // reset.
    void reset()
    {
        for (auto& c : circuits)
        {
            c.pentode.reset();
            c.firstTriode.reset();
            c.secondTriode.reset();
            c.toneStack.reset();
            c.topCut.reset();
            c.powerStage.reset();
            c.dcBlocker.reset();
        }
        meter = 0.0f;
    }

    void setParameter (unsigned index, float value)
    {
        if (index >= 6)
            return;
        // The raw value is kept besides the smoother's target because prepare starts the smoothers
        // from it. For the switch the raw value stays as sent and only the target is 0 or 1.
        raw[index] = std::clamp (value, 0.0f, 1.0f);
        smoothers[index].setTargetValue (index == 0 ? (raw[0] >= 0.5f ? 1.0f : 0.0f) : raw[index]);
    }

    void process (float* const* data, int numChannels, int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            float values[6];
            // The smoothers advance once per sample, outside the channel loop, so both channels
            // see the same control values.
            for (int k = 0; k < 6; ++k)
                values[k] = smoothers[(size_t) k].getNextValue();

            const double h = values[0];
            // An exponential law from 0.2 to 4.6. Half way up the knob the drive is only about
            // 0.86, which leaves finer control at the low end.
            const double drive = 0.2 + 4.4 * (std::pow (10.0, 1.5 * (double) values[1]) - 1.0) / (std::pow (10.0, 1.5) - 1.0);
            const double bass = std::clamp ((double) values[2], 0.0, 1.0);
            const double treble = std::clamp ((double) values[3], 0.0, 1.0);
            // Falls geometrically from 18000 Hz to 1400 Hz: the default 0.25 gives about 9500 Hz.
            // The upper bound keeps the cutoff below half the sample rate.
            const double topCutHz = std::clamp (18000.0 * std::pow (1400.0 / 18000.0, (double) values[4]), 20.0, 0.45 * sampleRate);
            const double masterGain = 0.08 + 2.35 * (std::pow (10.0, 1.45 * (double) values[5]) - 1.0) / (std::pow (10.0, 1.45) - 1.0);

            // Channels past the second are never touched; the engine must leave them alone too.
            for (int j = 0; j < std::min (numChannels, 2); ++j)
            {
                auto& c = circuits[(size_t) j];
                c.toneStack.setPositions (bass, 0.5, treble);
                c.topCut.setCutoff (topCutHz, 22000.0);

                const double v = data[j][i] * drive;
                double mixed = 0.0;
                // At rest only one of the two paths runs and the other's valves keep their state.
                // While the switch ramps, both run and are mixed by h.
                if (h < 0.999)
                {
                    const double p = c.pentode.process (v, 1.0);
                    // Part of the pentode signal passes beside the tone stack. The stack is shared
                    // with the triode path, so it advances twice per sample during a ramp, and the
                    // pentode has to come first for its state to match the engine's.
                    mixed = (0.55 * c.toneStack.process (p) + 0.45 * p) * (1.0 - h);
                }
                if (h > 0.001)
                {
                    // The 1.35 is the gain between the two triodes, so it sets how hard the second
                    // is driven.
                    const double s = c.secondTriode.process (1.35 * c.firstTriode.process (v, 1.0), 1.0);
                    mixed = mixed + c.toneStack.process (s) * h;
                }

                double l = c.topCut.process (mixed * masterGain);
                // Stops a non-finite value here, before it can enter the memory of the power stage
                // and the DC blocker.
                if (! std::isfinite (l))
                    l = 0.0;
                const double y = c.powerStage.process (l);
                data[j][i] = static_cast<float> (c.dcBlocker.process (y));

                // The meter follows the first channel alone and ends up with the value of the
                // block's last sample. A full supply, factor 1, reads 0 dB.
                if (j == 0)
                    meter = static_cast<float> (20.0 * std::log10 (c.powerStage.getSupplyFactor()));
            }
        }
    }

    float meter = 0.0f;

private:
    struct Circuit
    {
        WdfValveStage pentode, firstTriode, secondTriode;
        WdfPassiveToneStack toneStack;
        WdfRcLowPass topCut { 100000.0, 4.7e-9 };
        WdfPowerStage powerStage;
        WdfRcHighPass dcBlocker { 22.0e-9, 1.0e6 };
    };

    double sampleRate = 48000.0;
    std::array<Circuit, 2> circuits;
    // Index order: channel switch, gain, bass, treble, top cut, master.
    std::array<float, 6> raw { 1.0f, 0.55f, 0.5f, 0.6f, 0.25f, 0.6f };
    std::array<juce::SmoothedValue<float>, 6> smoothers;
};

enum class Source
{
    monoOnStereo, // both channels carry the same guitar
    partingAt100, // channel 1 departs from channel 0 at the block's 100th sample
    stereo,       // two different guitars
    loudAndQuiet, // a loud guitar beside a faint one, with a non-finite sample now and then on the left
    mono,         // one channel only
    threeChannels // a third channel that the engine must leave alone
};

/** Drives the engine and the straightforward path with the same calls and compares every sample. */
class Comparison
{
public:
    // Only the engine is told the instruction set; block reads it back from the engine to run the
    // reference in the same one.
    explicit Comparison (amp_dsp::InstructionSet set) { engine.useInstructionSet (set); }

    void param (unsigned index, float value)
    {
        engine.setParameter (index, value);
        reference.setParameter (index, value);
    }

    void prepare (double rate)
    {
        // The scenarios then send blocks of up to 6000 samples, so the engine must not depend on
        // the 512 announced here.
        engine.prepare ({ rate, 512, 2 });
        reference.prepare (rate);
    }

    void reset()
    {
        engine.reset();
        reference.reset();
    }

    // Makes the input, runs both paths on copies of it and compares them. A failed ASSERT leaves
    // only this function: the scenario goes on with its next call.
    void block (int numSamples, Source source)
    {
        const int numChannels = source == Source::mono ? 1 : source == Source::threeChannels ? 3 : 2;
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        for (int i = 0; i < numSamples; ++i)
        {
            // The position runs on from block to block, so cutting the signal into blocks does not
            // disturb it. The guitar is always made for 48 kHz; prepared at 192 kHz, the engine
            // hears its 110 Hz string as 440 Hz.
            const long long n = position + i;
            const float x = guitar (n, 48000.0);
            buffer.setSample (0, i, x);
            if (numChannels > 1)
            {
                const bool parted = source == Source::stereo || (source == Source::partingAt100 && i >= 100);
                buffer.setSample (1, i, parted ? guitar (n, 48000.0, 1.5) : x);
                if (source == Source::loudAndQuiet)
                {
                    // Every 997th sample is not a number; the position counts over all blocks, so
                    // these land at different places in each.
                    buffer.setSample (0, i, n % 997 == 0 ? std::numeric_limits<float>::quiet_NaN() : 40.0f * x);
                    buffer.setSample (1, i, 1.0e-6f * x);
                }
            }
            if (numChannels > 2)
                buffer.setSample (2, i, 0.125f * static_cast<float> (i % 7));
        }
        position += numSamples;

        // Copied before either path runs, since both overwrite their input.
        juce::AudioBuffer<float> expected (buffer);
        // Built for another instruction set, the reference could round differently, for instance
        // where a multiply and an add are fused, and the exact comparison below would fail.
        amp_dsp::runBuiltFor (engine.getInstructionSet(),
                                   [&] { reference.process (expected.getArrayOfWritePointers(), numChannels, numSamples); });
        juce::dsp::AudioBlock<float> audio (buffer);
        engine.process (audio);

        // Takes in the third channel as well, which shows that the engine left it unchanged.
        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < numSamples; ++i)
                ASSERT_EQ (buffer.getSample (ch, i), expected.getSample (ch, i)) << "channel " << ch << " sample " << i;
        ASSERT_EQ (engine.getMeterValue(), reference.meter);
    }

    amp_dsp::InstructionSet instructionSet() const { return engine.getInstructionSet(); }

private:
    VeskerAmpEngine engine;
    StraightforwardEngine reference;
    long long position = 0;
};

// The name becomes part of the test's name; run makes the calls on a fresh Comparison.
struct Scenario
{
    const char* name;
    std::function<void (Comparison&)> run;
};

void PrintTo (const Scenario& s, std::ostream* os)
{
    *os << s.name;
}

class VeskerAmpEngineAgainstStraightforwardPath : public testing::TestWithParam<std::tuple<Scenario, amp_dsp::InstructionSet>>
{
};

// Both paths, built for the same instruction set, compute the same doubles, so their float outputs
// agree exactly.
TEST_P (VeskerAmpEngineAgainstStraightforwardPath, GivesTheSameOutputAndMeter)
{
    const auto& [scenario, instructionSet] = GetParam();
    Comparison comparison (instructionSet);
    // The engine falls back to another set when the CPU cannot run the one asked for; the case
    // would then test something other than its name says.
    ASSERT_EQ (comparison.instructionSet(), instructionSet);
    scenario.run (comparison);
}

// The master's 0.62 differs from the 0.6 an untouched engine holds, so sending these values is
// itself a change.
void sendDefaults (Comparison& c)
{
    const float defaults[] = { 1.0f, 0.55f, 0.5f, 0.6f, 0.25f, 0.62f };
    for (unsigned i = 0; i < 6; ++i)
        c.param (i, defaults[i]);
}

INSTANTIATE_TEST_SUITE_P (
    Scenarios,
    VeskerAmpEngineAgainstStraightforwardPath,
    testing::Combine (testing::Values (
        Scenario { "MonoGuitarOnStereoBusWithKnobMovesAndChannelSwitches",
                   [] (Comparison& c)
                   {
                       // Sent before prepare, so playing starts with the knobs at rest and the
                       // ramps come from the moves below.
                       sendDefaults (c);
                       c.prepare (192000.0);
                       c.block (4096, Source::monoOnStereo);
                       c.param (1, 0.9f);
                       c.param (2, 0.1f);
                       c.param (4, 0.8f);
                       c.block (1000, Source::monoOnStereo);
                       // An empty block in the middle of running ramps must not advance them.
                       c.block (0, Source::monoOnStereo);
                       c.param (3, 1.0f);
                       c.param (5, 0.3f);
                       c.param (0, 0.0f); // to pentode: both channels run while the switch ramps
                       c.block (2500, Source::monoOnStereo);
                       c.block (1, Source::monoOnStereo);
                       // Turns back before the ramp is over: 2500 + 1 samples have passed of about
                       // 2880 at 192 kHz.
                       c.param (0, 1.0f);
                       c.param (4, 0.0f);
                       c.block (4000, Source::monoOnStereo);
                   } },
        Scenario { "ChannelsPartInsideABlockAfterRunningInLockstep",
                   [] (Comparison& c)
                   {
                       sendDefaults (c);
                       c.prepare (96000.0);
                       c.block (3000, Source::monoOnStereo);
                       // The gain is still ramping (about 1440 steps at 96 kHz) throughout the
                       // next 700 samples, in which the channels part.
                       c.param (1, 0.7f);
                       c.block (700, Source::partingAt100);
                       // The inputs are equal again but the circuits' states are not, so the
                       // engine cannot go by the input alone when it treats the channels as one.
                       c.block (2000, Source::monoOnStereo);
                       c.block (2000, Source::stereo);
                   } },
        Scenario { "MonoBlocksBetweenStereoBlocks",
                   [] (Comparison& c)
                   {
                       sendDefaults (c);
                       c.prepare (48000.0);
                       c.block (500, Source::monoOnStereo);
                       c.param (2, 0.9f);
                       // Channel 1's circuit stands still while the bass ramp, about 960 steps,
                       // runs to its end; in the next block it meets the new position in one jump.
                       c.block (1500, Source::mono);
                       c.block (1500, Source::monoOnStereo);
                       c.block (512, Source::threeChannels);
                   } },
        Scenario { "ToneStacksHeldAtNearbyPositionsAfterAMonoBlock",
                   [] (Comparison& c)
                   {
                       // Channel 1's tone stack stays behind in the mono block; after a jump too small
                       // for channel 0's to follow, channel 1's takes it: the lanes' tone stacks differ.
                       sendDefaults (c);
                       c.prepare (48000.0);
                       c.block (500, Source::stereo);
                       c.param (2, 0.6f);
                       c.block (1500, Source::mono);
                       c.param (2, 0.600008f);
                       // Preparing again puts the bass on its new value at once, so the tone
                       // stacks meet the whole step of 0.000008 together and not as a ramp.
                       c.prepare (48000.0);
                       c.block (1500, Source::stereo);
                   } },
        Scenario { "ChannelSwitchRampsAcrossBlocksAndTurnsBackMidRamp",
                   [] (Comparison& c)
                   {
                       sendDefaults (c);
                       c.prepare (96000.0);
                       c.block (700, Source::stereo);
                       c.param (0, 0.0f); // to pentode: the ramp spans three blocks
                       c.block (700, Source::stereo);
                       c.block (300, Source::mono);
                       // After 1000 of about 1440 steps the switch stands near 0.31, and a new
                       // full-length ramp starts from there.
                       c.param (0, 1.0f); // back before the ramp ends
                       c.block (333, Source::stereo);
                       c.param (1, 0.2f);
                       c.block (1500, Source::monoOnStereo);
                       c.param (0, 0.0f);
                       c.block (2000, Source::partingAt100);
                   } },
        Scenario { "ChannelsFarApartInLevel",
                   [] (Comparison& c)
                   {
                       sendDefaults (c);
                       // Set before prepare, so the loud channel meets full drive from the first
                       // sample.
                       c.param (1, 1.0f);
                       c.prepare (96000.0);
                       c.block (3000, Source::loudAndQuiet);
                       c.param (0, 0.0f);
                       // Long enough for the switch to finish, about 1440 samples, and for the
                       // pentode path to run alone afterwards.
                       c.block (6000, Source::loudAndQuiet);
                       c.block (1500, Source::stereo);
                   } },
        Scenario { "PrepareAndResetWhilePlaying",
                   [] (Comparison& c)
                   {
                       c.block (300, Source::monoOnStereo); // before any prepare: no ramps yet
                       // Until now the reference's smoothers stood at 0, not at the raw starting
                       // values. Without a prepare they have no ramp length, so these values apply
                       // at once.
                       sendDefaults (c);
                       c.block (300, Source::monoOnStereo);
                       c.prepare (96000.0);
                       c.block (2000, Source::monoOnStereo);
                       // Below one half, so this selects the pentode just as 0 does.
                       c.param (0, 0.2f);
                       c.block (500, Source::monoOnStereo);
                       // Falls inside the switch's ramp, 500 of about 1440 steps in: the circuits
                       // start afresh while the ramp continues.
                       c.reset();
                       c.block (2000, Source::stereo);
                       c.prepare (384000.0);
                       c.block (3000, Source::monoOnStereo);
                       c.reset();
                       c.block (1000, Source::stereo);
                   } }),
                      test_support::instructionSetsOfThisCpu()),
    test_support::ByNameAndInstructionSet {});

// Each channel is detuned by another 1%, so that a mix-up of channels would show.
juce::AudioBuffer<float> guitarBuffer (int numChannels, int numSamples)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, guitar (i, 48000.0, 1.0 + 0.01 * ch));
    return buffer;
}

// Processes the whole buffer as one block, in place.
void run (VeskerAmpEngine& engine, juce::AudioBuffer<float>& buffer)
{
    juce::dsp::AudioBlock<float> block (buffer);
    engine.process (block);
}

struct ClampCase
{
    unsigned index;
    float value;
    float stored;
};

TEST (VeskerAmpEngine, ParametersAreClampedToTheUnitRangeAndStoredByIndex)
{
    // The switch keeps 0.49 as sent, since rounding it is left to its use. Not-a-number is stored
    // as 0.
    const ClampCase cases[] = { { VeskerAmpEngine::Bass, 1.7f, 1.0f },       { VeskerAmpEngine::Gain, -0.3f, 0.0f },
                                { VeskerAmpEngine::Master, 0.62f, 0.62f },   { VeskerAmpEngine::Channel, 0.49f, 0.49f },
                                { VeskerAmpEngine::TopCut, 1.0f, 1.0f },     { VeskerAmpEngine::Treble, 0.0f, 0.0f },
                                { VeskerAmpEngine::Treble, std::numeric_limits<float>::quiet_NaN(), 0.0f } };

    for (const auto& c : cases)
    {
        VeskerAmpEngine engine;
        engine.setParameter (c.index, c.value);
        EXPECT_EQ (engine.getRawParameter (c.index), c.stored) << c.index << " <- " << c.value;
    }

    VeskerAmpEngine engine;
    // What an engine holds before anything is set; indices past 5 must be ignored and not reach a
    // neighbouring value.
    const float initial[] = { 1.0f, 0.55f, 0.5f, 0.6f, 0.25f, 0.6f };
    engine.setParameter (6, 0.0f);
    engine.setParameter (1000, 0.0f);
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ (engine.getRawParameter (i), initial[i]);
}

TEST (VeskerAmpEngine, ChannelSwitchSelectsDualTriodeFromHalfUp)
{
    const auto render = [] (float channel)
    {
        VeskerAmpEngine engine;
        // Set before prepare, so the switch starts settled and the whole buffer comes from one
        // path.
        engine.setParameter (VeskerAmpEngine::Channel, channel);
        engine.prepare ({ 96000.0, 512, 2 });
        auto buffer = guitarBuffer (2, 2000);
        run (engine, buffer);
        return buffer;
    };

    const auto pentode = render (0.0f);
    const auto dualTriode = render (1.0f);
    for (auto [channel, expected] : { std::pair { 0.49f, &pentode }, std::pair { 0.5f, &dualTriode } })
    {
        const auto buffer = render (channel);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_EQ (buffer.getSample (0, i), expected->getSample (0, i)) << channel;
    }

    // The comparisons above mean something only if the two settings differ, so they must be at
    // least 0.01 apart somewhere.
    double difference = 0.0;
    for (int i = 0; i < pentode.getNumSamples(); ++i)
        difference = std::max (difference, (double) std::abs (pentode.getSample (0, i) - dualTriode.getSample (0, i)));
    EXPECT_GT (difference, 1.0e-2);
}

TEST (VeskerAmpEngine, EmptyBlockChangesNothingNotEvenTheSmoothers)
{
    VeskerAmpEngine touched;
    VeskerAmpEngine untouched;
    for (auto* engine : { &touched, &untouched })
    {
        engine->prepare ({ 48000.0, 512, 2 });
        // Set after prepare to leave a ramp pending. If the empty block took even one step of it,
        // the two outputs would part.
        engine->setParameter (VeskerAmpEngine::Gain, 1.0f);
    }

    juce::AudioBuffer<float> empty (2, 0);
    run (touched, empty);

    auto a = guitarBuffer (2, 1000);
    auto b = a;
    run (touched, a);
    run (untouched, b);
    for (int i = 0; i < a.getNumSamples(); ++i)
        ASSERT_EQ (a.getSample (1, i), b.getSample (1, i));
}

TEST (VeskerAmpEngine, ChannelsBeyondTheSecondKeepTheirInput)
{
    VeskerAmpEngine engine;
    engine.prepare ({ 96000.0, 512, 4 });
    auto buffer = guitarBuffer (4, 1000);
    const auto input = buffer;
    run (engine, buffer);

    for (int ch = 2; ch < 4; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i));
    // Shows that the engine did run: a process that did nothing would pass the loop above.
    EXPECT_NE (buffer.getSample (0, 999), input.getSample (0, 999));
}

TEST (VeskerAmpEngine, NonFiniteInputCountsAsSilenceAndGivesFiniteOutput)
{
    VeskerAmpEngine corrupted;
    VeskerAmpEngine clean;
    corrupted.prepare ({ 96000.0, 512, 2 });
    clean.prepare ({ 96000.0, 512, 2 });

    auto bad = guitarBuffer (2, 4000);
    auto good = bad;
    const float nonFinite[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity() };
    // Twelve places, 333 apart. The channel alternates and the kind rotates, so each of the three
    // values lands in both channels.
    for (int i = 100; i < 4000; i += 333)
    {
        bad.setSample (i % 2, i, nonFinite[(i / 333) % 3]);
        good.setSample (i % 2, i, 0.0f);
    }

    run (corrupted, bad);
    run (clean, good);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 4000; ++i)
        {
            ASSERT_TRUE (std::isfinite (bad.getSample (ch, i)));
            ASSERT_EQ (bad.getSample (ch, i), good.getSample (ch, i));
        }
}

TEST (VeskerAmpEngine, RateAtOrBelow1000WorksAt48000)
{
    VeskerAmpEngine low;
    VeskerAmpEngine standard;
    // Exactly 1000 still counts as too low.
    low.prepare ({ 1000.0, 512, 2 });
    standard.prepare ({ 48000.0, 512, 2 });
    EXPECT_EQ (low.getSampleRate(), 48000.0);

    auto a = guitarBuffer (2, 2000);
    auto b = a;
    run (low, a);
    run (standard, b);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ (a.getSample (0, i), b.getSample (0, i));
}

// Gain ends at 0.2 + 4.4 and master at 0.08 + 2.35.
TEST (VeskerAmpEngine, ControlLawsReachTheirEndPoints)
{
    EXPECT_DOUBLE_EQ (VeskerAmpEngine::driveForGain (0.0), 0.2);
    EXPECT_DOUBLE_EQ (VeskerAmpEngine::driveForGain (1.0), 4.6);
    EXPECT_DOUBLE_EQ (VeskerAmpEngine::masterGainFor (0.0), 0.08);
    EXPECT_DOUBLE_EQ (VeskerAmpEngine::masterGainFor (1.0), 2.43);
}

TEST (VeskerAmpEngine, TopCutRunsFrom18kHzTo1400HzWithinTheRateLimit)
{
    EXPECT_NEAR (VeskerAmpEngine::topCutHzFor (1.0, 96000.0), 1400.0, 1.0e-9);
    EXPECT_NEAR (VeskerAmpEngine::topCutHzFor (0.0, 96000.0), 18000.0, 1.0e-9);
    // The middle of the knob is the geometric mean, about 5020 Hz, and not the arithmetic 9700.
    EXPECT_NEAR (VeskerAmpEngine::topCutHzFor (0.5, 96000.0), std::sqrt (18000.0 * 1400.0), 1.0e-9);
    // Here the limit of 0.45 times the rate decides: 14400 Hz at 32 kHz, and 900 Hz at 2 kHz,
    // below even the lowest setting.
    EXPECT_EQ (VeskerAmpEngine::topCutHzFor (0.0, 32000.0), 14400.0);
    EXPECT_EQ (VeskerAmpEngine::topCutHzFor (1.0, 2000.0), 900.0);
}

TEST (VeskerAmpEngine, MeterShowsChannelZerosSagAndClearsOnPrepareAndReset)
{
    VeskerAmpEngine engine;
    engine.setParameter (VeskerAmpEngine::Gain, 1.0f);
    engine.setParameter (VeskerAmpEngine::Master, 1.0f);
    engine.prepare ({ 192000.0, 512, 1 });
    EXPECT_EQ (engine.getMeterValue(), 0.0f);

    auto buffer = guitarBuffer (1, 20000);
    buffer.applyGain (4.0f);
    run (engine, buffer);
    // The strong signal must sag the supply clearly, yet not past the roughly -2.62 dB at which a
    // saturated power stage settles.
    EXPECT_LT (engine.getMeterValue(), -0.5f);
    EXPECT_GT (engine.getMeterValue(), -2.7f);

    engine.reset();
    EXPECT_EQ (engine.getMeterValue(), 0.0f);
    // The buffer now holds the output of the first run, because run works in place.
    run (engine, buffer);
    engine.prepare ({ 96000.0, 512, 1 });
    EXPECT_EQ (engine.getMeterValue(), 0.0f);
}

TEST (VeskerAmpEngine, NamesItsModel)
{
    EXPECT_STREQ (VeskerAmpEngine().getName(), "chowdsp_wdf (Ostravel)");
}

TEST (VeskerAmpEngine, RunsInTheWidestInstructionSetThisCpuRunsUntilToldOtherwise)
{
    using amp_dsp::InstructionSet;
    VeskerAmpEngine engine;
    EXPECT_EQ (engine.getInstructionSet(), amp_dsp::widestInstructionSetThisCpuRuns());

    engine.useInstructionSet (InstructionSet::x86_64);
    EXPECT_EQ (engine.getInstructionSet(), InstructionSet::x86_64);

    engine.useInstructionSet (InstructionSet::avx2Fma);
    // A set the CPU lacks is not an error: the engine takes the plain x86_64 one instead.
    EXPECT_EQ (engine.getInstructionSet(), amp_dsp::cpuRuns (InstructionSet::avx2Fma) ? InstructionSet::avx2Fma : InstructionSet::x86_64);
}
} // namespace
