#include "product/processor/VeskerAmpProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
std::vector<juce::RangedAudioParameter*> rangedParameters (juce::AudioProcessor& processor)
{
    std::vector<juce::RangedAudioParameter*> parameters;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            parameters.push_back (ranged);
    return parameters;
}

enum class HostCall { notifying, either };

/** Sets every parameter to a random normalised value, in a random order: through the notifying
    call as the plug-in wrappers do, or, with `either`, some alone, as a host may before it reads
    back, which leaves the tree's last-seen value stale. */
void setRandomValues (std::vector<juce::RangedAudioParameter*> parameters, std::mt19937& random, HostCall call)
{
    std::shuffle (parameters.begin(), parameters.end(), random);
    std::uniform_real_distribution<float> value (0.0f, 1.0f);
    std::bernoulli_distribution notifying (call == HostCall::notifying ? 1.0 : 0.5);

    for (auto* parameter : parameters)
    {
        const auto v = value (random);
        if (notifying (random))
            parameter->setValueNotifyingHost (v);
        else
            parameter->setValue (v);
    }
}

class StateRestoreOrder : public ::testing::TestWithParam<unsigned>
{
};

TEST_P (StateRestoreOrder, EveryParameterReturnsToTheSavedValueWhateverCameBetween)
{
    std::mt19937 random (GetParam());
    VeskerAmpProcessor processor;
    const auto parameters = rangedParameters (processor);

    for (int round = 0; round < 8; ++round)
    {
        setRandomValues (parameters, random, HostCall::notifying);

        // What a host reads back before the save, two-state parameters set between their states
        // included, is what it must read after the restore.
        std::vector<float> saved;
        for (auto* parameter : parameters)
            saved.push_back (parameter->getValue());

        juce::MemoryBlock state;
        processor.getStateInformation (state);

        setRandomValues (parameters, random, HostCall::either);
        processor.setStateInformation (state.getData(), (int) state.getSize());

        for (size_t i = 0; i < parameters.size(); ++i)
            EXPECT_NEAR (parameters[i]->getValue(), saved[i], 1.0e-6f)
                << parameters[i]->getName (64) << " after round " << round;

        juce::MemoryBlock again;
        processor.getStateInformation (again);
        EXPECT_TRUE (again.matches (state.getData(), state.getSize())) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P (Seeds, StateRestoreOrder, ::testing::Values (0x2f6a1a7u, 1u, 2u, 3u, 4u, 5u, 6u, 7u));

} // namespace
