#include "tests/support/TestAmpProcessor.h"

namespace test_support
{

namespace
{
    juce::AudioProcessorValueTreeState::ParameterLayout sharedLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        amp_ui::AmpPluginProcessorBase::addSharedParameters (layout);
        return layout;
    }
}

TestAmpProcessor::TestAmpProcessor (bool withEngine)
    : amp_ui::AmpPluginProcessorBase ("Test Amp", sharedLayout(),
                                      withEngine ? std::make_unique<SpyEngine>() : nullptr)
{
}

} // namespace test_support
