// A program of its own with the other VST3 host tests: JUCE's VST3 hosting loads the built plug-in
// and sets its parameters as a host does.
#include "tests/support/HostedVst3.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{

using test_support::loadHostedVst3;

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (64) == name)
            return parameter;

    return nullptr;
}

/** A value a third of the way from the first step to the second. */
float betweenTheFirstSteps (const juce::AudioProcessorParameter& parameter)
{
    return 0.3f / (float) (parameter.getNumSteps() - 1);
}

class SteppedParameter : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        instance = loadHostedVst3();
        ASSERT_NE (instance, nullptr);
        parameter = parameterNamed (*instance, GetParam());
        ASSERT_NE (parameter, nullptr) << GetParam();
        ASSERT_TRUE (parameter->isDiscrete());
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::AudioProcessorParameter* parameter = nullptr;
};

TEST_P (SteppedParameter, AHostThatSetsAValueBetweenStepsReadsBackTheStepThePlugInTook)
{
    parameter->setValue (betweenTheFirstSteps (*parameter));

    EXPECT_FLOAT_EQ (parameter->getValue(), 0.0f);
}

// A validator's order: a value between steps, the state taken, other values, the state restored.
TEST_P (SteppedParameter, ReadsTheSameAfterOtherValuesAndARestore)
{
    parameter->setValue (betweenTheFirstSteps (*parameter));
    const auto shown = parameter->getValue();

    juce::MemoryBlock state;
    instance->getStateInformation (state);

    for (auto* each : instance->getParameters())
        each->setValue (0.9f);

    instance->setStateInformation (state.getData(), (int) state.getSize());

    EXPECT_NEAR (parameter->getValue(), shown, 1.0e-6f);
}

INSTANTIATE_TEST_SUITE_P (Vst3, SteppedParameter,
                          ::testing::Values ("Channel", "Oversampling", "AA Filter", "Cab Bypass", "IR B Phase Invert",
                                             "IR A Stock Cab", "IR B Stock Cab"),
                          [] (const auto& info)
                          {
                              return juce::String (info.param).retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789").toStdString();
                          });

TEST (ContinuousParameter, AHostReadsBackExactlyTheValueItSet)
{
    const auto instance = loadHostedVst3();
    ASSERT_NE (instance, nullptr);
    auto* bass = parameterNamed (*instance, "Bass");
    ASSERT_NE (bass, nullptr);

    bass->setValue (0.37f);

    EXPECT_EQ (bass->getValue(), 0.37f);
}

} // namespace
