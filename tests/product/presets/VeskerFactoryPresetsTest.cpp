/*
 * Loads the built-in presets through the preset library and checks their stored state, their sound
 * and their variety. The parameterised tests run once per preset, while the last two tests walk
 * the whole list themselves. Sound checks share one path: a preset is applied to a new processor,
 * a mono guitar excerpt is rendered in blocks, and the result is cached by factory index for later
 * tests.
 */
#include "framework/presets/PresetLibrary.h"
#include "product/presets/VeskerFactoryPresets.h"
#include "product/processor/VeskerAmpProcessor.h"
#include "product/processor/VeskerParameterIDs.h"
#include "tests/support/TestWavFiles.h"

#include <gtest/gtest.h>

#include <map>

namespace amp_ui
{
// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of Preset.
// Failure messages then show the preset's name.
void PrintTo (const Preset& preset, std::ostream* os) { *os << preset.name; }
}

namespace
{
using amp_ui::Preset;
using amp_ui::PresetLibrary;

constexpr double demoRate = 48000.0;
constexpr int blockSize = 512;
constexpr double excerptSeconds = 3.0;  // chords, palm-muted chugs and a single chord

PresetLibrary factoryLibrary (const VeskerAmpProcessor& processor)
{
    return { VeskerFactoryPresets::images(), {}, processor.apvts.state.getType() };
}

std::vector<Preset> factoryPresets()
{
    return factoryLibrary (VeskerAmpProcessor()).getPresets();
}

/** The start of the bundled DI clip (a single-coil guitar peaking at -6 dBFS). */
const juce::AudioBuffer<float>& demoExcerpt()
{
    static const auto excerpt = []
    {
        auto clip = test_support::TestWavFiles::read (juce::File (OSTRAVEL_SOURCE_DIR "/assets/demo_di.wav")).audio;
        clip.setSize (1, (int) (excerptSeconds * demoRate), true);
        return clip;
    }();
    return excerpt;
}

/** The excerpt through the processor with the preset applied, as a host would play it. */
const juce::AudioBuffer<float>& rendered (const Preset& preset)
{
    // Keyed by factoryIndex, which therefore has to be unique per preset. Inserting into a
    // std::map leaves references to other entries valid, so a caller may hold one render while
    // asking for the next.
    static std::map<int, juce::AudioBuffer<float>> renders;
    if (const auto found = renders.find (preset.factoryIndex); found != renders.end())
        return found->second;

    VeskerAmpProcessor processor;
    const auto library = factoryLibrary (processor);
    EXPECT_TRUE (library.apply (preset, processor).wasOk());
    processor.prepareToPlay (demoRate, blockSize);
    // Wait before the first block, so that the render does not depend on how quickly the impulse
    // responses finish loading.
    EXPECT_TRUE (processor.getIrLoader().waitUntilLoaded (10000));

    const auto& input = demoExcerpt();
    juce::AudioBuffer<float> output (2, input.getNumSamples());
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        const auto count = juce::jmin (blockSize, input.getNumSamples() - start);
        // The excerpt's 144000 samples make 281 full blocks and a last one of 128. The final
        // argument lets the buffer shrink without reallocating; old contents may go, since both
        // channels are overwritten next.
        block.setSize (2, count, false, false, true);
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, input, 0, start, count);

        processor.processBlock (block, midi);
        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, start, block, channel, 0, count);
    }

    return renders[preset.factoryIndex] = output;
}

double rmsDb (const float* samples, int count)
{
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += (double) samples[i] * samples[i];
    // Ten times the log of the mean square equals twenty times the log of the RMS: a constant 0.5
    // gives about -6 dB. The tiny offset keeps silence finite, at -300 dB. The count must be above
    // zero.
    return 10.0 * std::log10 (sum / count + 1.0e-30);
}

class VeskerFactoryPreset : public ::testing::TestWithParam<Preset> {};

TEST_P (VeskerFactoryPreset, IsReadableAndSetsEveryParameterToAValueOfItsRange)
{
    const auto& preset = GetParam();
    ASSERT_TRUE (preset.isReadable()) << preset.problem;

    VeskerAmpProcessor processor;
    const auto library = factoryLibrary (processor);
    juce::MemoryBlock state;
    ASSERT_TRUE (library.readState (preset, state).wasOk());
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);

    // Built-in presets play the stock cabinets, and say everything, so that the sound does not
    // depend on what was set before.
    EXPECT_EQ (xml->getStringAttribute ("irAPath"), "");
    EXPECT_EQ (xml->getStringAttribute ("irBPath"), "");
    // Together with the lookup by ID below, the equal count rules out stray or repeated entries:
    // each parameter has exactly one.
    EXPECT_EQ (xml->getNumChildElements(), processor.getParameters().size());

    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        SCOPED_TRACE (ranged->getParameterID());

        const auto* child = xml->getChildByAttribute ("id", ranged->getParameterID());
        ASSERT_NE (child, nullptr);
        // The NaN default makes a missing value fail the range checks, since comparisons with NaN
        // are false. A default of zero could pass unnoticed.
        const auto value = (float) child->getDoubleAttribute ("value", std::nan (""));
        const auto& range = ranged->getNormalisableRange();
        EXPECT_GE (value, range.start);
        EXPECT_LE (value, range.end);
        EXPECT_NEAR (range.snapToLegalValue (value), value, 1.0e-4f) << "off the parameter's step";
    }

    ASSERT_TRUE (library.apply (preset, processor).wasOk());
    EXPECT_TRUE (library.matches (preset, processor));
}

TEST_P (VeskerFactoryPreset, RendersTheDemoClipFiniteAudibleAndBelowFullScale)
{
    const auto& output = rendered (GetParam());

    for (int channel = 0; channel < output.getNumChannels(); ++channel)
    {
        const auto* samples = output.getReadPointer (channel);
        const auto count = output.getNumSamples();
        // Fatal and first, because the peak and RMS checks below mean nothing once a sample is NaN
        // or infinite.
        ASSERT_TRUE (std::all_of (samples, samples + count, [] (float s) { return std::isfinite (s); }));

        const auto range = juce::FloatVectorOperations::findMinAndMax (samples, count);
        // The larger of the two excursions counts: a range of -0.9 to 0.5 peaks at 0.9 and fails,
        // as -1 dB is a gain of about 0.891.
        EXPECT_LT (juce::jmax (-range.getStart(), range.getEnd()), juce::Decibels::decibelsToGain (-1.0f)) << "peaks within 1 dB of full scale";

        // The presets are levelled to one loudness, about -18 LUFS on the whole clip.
        const auto rms = rmsDb (samples, count);
        EXPECT_GT (rms, -24.0);
        EXPECT_LT (rms, -16.0);
    }
}

// GoogleTest allows no spaces or punctuation in these names and needs them unique, so two presets
// must not differ in such characters alone: "Top-Cut 2" becomes "TopCut2".
std::string nameOf (const ::testing::TestParamInfo<Preset>& row)
{
    std::string name;
    for (auto c : row.param.name)
        if (juce::CharacterFunctions::isLetterOrDigit (c))
            name += (char) c;
    return name;
}

INSTANTIATE_TEST_SUITE_P (Presets, VeskerFactoryPreset, ::testing::ValuesIn (factoryPresets()), nameOf);

TEST (VeskerFactoryPresets, HaveDistinctNamesAndUseBothChannels)
{
    std::map<int, int> perChannel;
    juce::StringArray names;

    // One processor serves the whole loop, which works because each preset sets every parameter
    // and leaves nothing over from the one before.
    VeskerAmpProcessor processor;
    const auto library = factoryLibrary (processor);
    for (const auto& preset : library.getPresets())
    {
        ASSERT_TRUE (library.apply (preset, processor).wasOk());
        ++perChannel[(int) processor.apvts.getRawParameterValue (VeskerParameterIDs::channel)->load()];
        EXPECT_FALSE (names.contains (preset.name, true)) << preset.name;
        names.add (preset.name);
    }

    EXPECT_GE (names.size(), 12);
    EXPECT_GE (perChannel[0], 4) << "pentode presets";
    EXPECT_GE (perChannel[1], 4) << "dual-triode presets";
}

TEST (VeskerFactoryPresets, SoundDistinctFromEachOther)
{
    const auto presets = factoryPresets();

    for (size_t a = 0; a < presets.size(); ++a)
        for (size_t b = a + 1; b < presets.size(); ++b)
        {
            const auto& first = rendered (presets[a]);
            const auto& second = rendered (presets[b]);
            juce::AudioBuffer<float> difference (first);
            difference.addFrom (0, 0, second, 0, 0, second.getNumSamples(), -1.0f);

            const auto count = first.getNumSamples();
            // Level of the left-channel difference relative to the first preset. Plain gain counts
            // as a difference too: a copy at 0.5 leaves a residue at -6 dB and passes, while one
            // at 0.7 leaves 0.3, about -10.5 dB, and fails.
            const auto apart = rmsDb (difference.getReadPointer (0), count) - rmsDb (first.getReadPointer (0), count);
            EXPECT_GT (apart, -10.0) << presets[a].name << " and " << presets[b].name;
        }
}

} // namespace
