/*
 * Checks how a section runs an engine at a multiple of the host rate, using a spy engine that
 * records the specs it was prepared with. Factor index n stands for 2^(n+1) times, so 0, 1 and 2
 * mean 2x, 4x and 8x, and index 1 with mode 0 is the default. A request made before prepare is in
 * force from the start, while a later one is taken up by the next process call and faded in. Most
 * tests compare two sections fed with the same signal.
 */
#include "framework/processor/OversampledSection.h"
#include "tests/support/SpyEngine.h"

#include <gtest/gtest.h>

namespace
{
using amp_ui::OversampledSection;

constexpr int blockSize = 512;

/** A signal with content in every block, so that a fade shows in the numbers. */
juce::AudioBuffer<float> testSignal (int samples)
{
    juce::AudioBuffer<float> buffer (2, samples);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, 0.5f * (float) std::sin (0.01 * i + c));
    return buffer;
}

// The block refers to the buffer's own memory, so the result replaces the input.
void run (OversampledSection& section, juce::AudioBuffer<float>& buffer)
{
    juce::dsp::AudioBlock<float> block (buffer);
    section.process (block);
}

TEST (OversampledSection, PreparesTheEngineAtTheOversampledRateAndBlock)
{
    test_support::SpyEngine engine;
    OversampledSection section (&engine);
    section.prepare ({ 48000.0, 64, 2 });

    ASSERT_EQ (engine.preparedSpecs.size(), 1u);
    // No request was made, so the default 4x applies: 4 * 48000 = 192000 Hz and 4 * 64 = 256
    // samples.
    EXPECT_DOUBLE_EQ (engine.preparedSpecs[0].sampleRate, 192000.0);
    EXPECT_EQ (engine.preparedSpecs[0].maximumBlockSize, 256u);
    EXPECT_EQ (engine.preparedSpecs[0].numChannels, 2u);
}

TEST (OversampledSection, SwitchFadesInFromASilentFirstSampleOverEightMilliseconds)
{
    test_support::SpyEngine switchedEngine, freshEngine;
    OversampledSection switched (&switchedEngine), fresh (&freshEngine);
    switched.prepare ({ 48000.0, blockSize, 2 });
    // Requested ahead of prepare, so this section starts at 8x and gives the unfaded signal to
    // compare with.
    fresh.request (2, 0);
    fresh.prepare ({ 48000.0, blockSize, 2 });

    // Fills the 4x path with audio first. Anything of it left over after the switch would make the
    // two outputs differ.
    auto warmUp = testSignal (blockSize);
    run (switched, warmUp);

    switched.request (2, 0);
    auto viaSwitch = testSignal (blockSize);
    auto direct = testSignal (blockSize);
    run (switched, viaSwitch);
    run (fresh, direct);

    EXPECT_DOUBLE_EQ (switchedEngine.preparedSpecs.back().sampleRate, 384000.0);
    EXPECT_EQ (switched.getActiveFactorIndex(), 2);

    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ (viaSwitch.getSample (c, 0), 0.0f);
        for (int i = 0; i < blockSize; ++i)
        {
            // 8 ms are 384 samples: the gain is 0 at i = 0, 0.25 at i = 96, 383/384 at i = 383 and
            // 1 from i = 384 on.
            const auto gain = i < 384 ? 1.0f - (float) (384 - i) / 384.0f : 1.0f;
            ASSERT_FLOAT_EQ (viaSwitch.getSample (c, i), direct.getSample (c, i) * gain) << "sample " << i;
        }
    }
}

TEST (OversampledSection, ReportsTheRoundedLatencyOfEachConfiguration)
{
    test_support::SpyEngine engine;
    OversampledSection section (&engine);
    section.prepare ({ 48000.0, blockSize, 2 });

    for (int mode = 0; mode < 2; ++mode)
        for (int factor = 0; factor < 3; ++factor)
        {
            // A factor index needs one more doubling stage than its value. The last argument
            // leaves the latency fractional, which is why the expected value is rounded.
            juce::dsp::Oversampling<float> reference (2, (size_t) factor + 1,
                                                      mode == 0 ? juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR
                                                                : juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple,
                                                      true, false);
            EXPECT_EQ (section.latencySamplesFor (factor, mode), (int) std::round (reference.getLatencyInSamples()));
        }

    // Asking about other configurations must not switch to them, so the current latency is still
    // that of the default. Indices out of range give 0.
    EXPECT_EQ (section.currentLatencySamples(), section.latencySamplesFor (1, 0));
    EXPECT_EQ (section.latencySamplesFor (3, 0), 0);
    EXPECT_EQ (section.latencySamplesFor (0, -1), 0);
}

TEST (OversampledSection, ServesBlocksLongerThanPreparedInPieces)
{
    test_support::SpyEngine engineA, engineB;
    OversampledSection whole (&engineA), pieces (&engineB);
    whole.prepare ({ 48000.0, 2048, 2 });
    pieces.prepare ({ 48000.0, 512, 2 });

    auto expected = testSignal (2048);
    auto actual = testSignal (2048);
    run (whole, expected);
    // 2048 samples at a prepared maximum of 512 take at least four pieces. Filter state has to
    // carry across the joins for the result to match the single pass.
    run (pieces, actual);

    for (int i = 0; i < 2048; ++i)
        ASSERT_FLOAT_EQ (actual.getSample (1, i), expected.getSample (1, i)) << i;
}

TEST (OversampledSection, WithoutAnEngineLeavesTheBlockAlone)
{
    OversampledSection section (nullptr);
    section.prepare ({ 48000.0, blockSize, 2 });
    section.request (2, 1);

    auto buffer = testSignal (blockSize);
    const auto original = testSignal (blockSize);
    // The exact comparison below means that even the oversampling filters are skipped, and that
    // the pending request causes no fade.
    run (section, buffer);

    for (int i = 0; i < blockSize; ++i)
        ASSERT_EQ (buffer.getSample (0, i), original.getSample (0, i));
}

} // namespace
