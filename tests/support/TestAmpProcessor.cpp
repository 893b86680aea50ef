/*
 * Builds a processor whose parameters are just the shared ones of the base class, with a SpyEngine
 * or no engine, and with the product's stock cabinets.
 */
#include "tests/support/TestAmpProcessor.h"

#include "product/cabinets/StockCabinet.h"

namespace test_support
{

namespace
{
    // A free function, because the layout is an argument to the base constructor, before any
    // member exists.
    juce::AudioProcessorValueTreeState::ParameterLayout sharedLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        amp_ui::AmpPluginProcessorBase::addSharedParameters (layout);
        return layout;
    }
}

TestAmpProcessor::TestAmpProcessor (bool withEngine)
    : amp_ui::AmpPluginProcessorBase ("Test Amp", sharedLayout(),
                                      withEngine ? std::make_unique<SpyEngine>() : nullptr,
                                      amp_dsp::stockCabinetImpulse)
{
}

} // namespace test_support
