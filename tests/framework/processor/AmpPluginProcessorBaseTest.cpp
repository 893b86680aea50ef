/*
 * Pins down what the shared processor base tells a host before any audio runs: the channel layouts
 * it accepts, its default buses, its fixed answers, and the order of its parameters. The tests
 * each build their own TestAmpProcessor, so no state passes from one to the next.
 */
#include "tests/support/TestAmpProcessor.h"

#include <gtest/gtest.h>

namespace
{
using juce::AudioChannelSet;

struct LayoutCase
{
    const char* name;
    AudioChannelSet input, output;
    bool supported;
};

juce::AudioProcessor::BusesLayout makeLayout (const AudioChannelSet& input, const AudioChannelSet& output)
{
    // One bus goes in each direction because JUCE refuses a layout whose bus counts differ from
    // the processor's before asking about channel sets; with other counts the unsupported rows
    // would pass for the wrong reason.
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}

TEST (AmpPluginProcessorBase, AcceptsMonoOrStereoOnEachMainBusAndNothingElse)
{
    const LayoutCase cases[] {
        { "mono/mono", AudioChannelSet::mono(), AudioChannelSet::mono(), true },
        { "mono/stereo", AudioChannelSet::mono(), AudioChannelSet::stereo(), true },
        { "stereo/mono", AudioChannelSet::stereo(), AudioChannelSet::mono(), true },
        { "stereo/stereo", AudioChannelSet::stereo(), AudioChannelSet::stereo(), true },
        { "disabled input", AudioChannelSet::disabled(), AudioChannelSet::stereo(), false },
        { "disabled output", AudioChannelSet::stereo(), AudioChannelSet::disabled(), false },
        { "quad output", AudioChannelSet::stereo(), AudioChannelSet::quadraphonic(), false },
        { "LCR input", AudioChannelSet::createLCR(), AudioChannelSet::stereo(), false },
    };

    test_support::TestAmpProcessor processor;
    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (makeLayout (c.input, c.output)), c.supported) << c.name;
}

TEST (AmpPluginProcessorBase, StartsWithStereoBusesNamedInputAndOutput)
{
    test_support::TestAmpProcessor processor;
    // The counts are asserted first because getBus gives a null pointer for a bus that does not
    // exist, and the lines below dereference it.
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 0)->getCurrentLayout(), AudioChannelSet::stereo());
    EXPECT_EQ (processor.getBus (false, 0)->getCurrentLayout(), AudioChannelSet::stereo());
}

TEST (AmpPluginProcessorBase, SimpleOverridesGiveTheFixedAnswers)
{
    test_support::TestAmpProcessor processor;
    EXPECT_EQ (processor.getName(), "Test Amp");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 2.5);
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    // An index outside the single program still gets its name, and the two setters below are
    // accepted but change nothing.
    EXPECT_EQ (processor.getProgramName (5), "Default");

    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getProgramName (0), "Default");
}

TEST (AmpPluginProcessorBase, SharedParametersFollowTheProductsInTableOrder)
{
    test_support::TestAmpProcessor processor;
    // StringArray equality compares position by position, so moving a parameter fails here even
    // when the set of IDs is right.
    const juce::StringArray expected { "input_gain", "gate_threshold", "os_factor", "os_mode", "cab_bypass", "ir_blend",
                                       "ir_phase_invert", "ir_a_stock", "ir_b_stock", "post_hpf", "post_lpf", "output_level" };

    juce::StringArray ids;
    // The cast is to a reference, so a parameter without a ranged type throws and fails the test
    // instead of being skipped.
    for (auto* parameter : processor.getParameters())
        ids.add (dynamic_cast<juce::RangedAudioParameter&> (*parameter).getParameterID());

    EXPECT_EQ (ids, expected);
    EXPECT_EQ (processor.apvts.state.getType().toString(), "QUELLORN_STATE");
}

} // namespace
