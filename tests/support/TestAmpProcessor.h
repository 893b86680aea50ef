#pragma once

#include "framework/processor/AmpPluginProcessorBase.h"
#include "tests/support/SpyEngine.h"

namespace test_support
{

/** A product with no parameters of its own around a SpyEngine, for testing the shared base. */
class TestAmpProcessor : public amp_ui::AmpPluginProcessorBase
{
public:
    explicit TestAmpProcessor (bool withEngine = true);

    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    void updateEngineParameters() override { ++engineParameterUpdates; }

    /** The spy, or null when built without an engine. */
    SpyEngine* spy() const { return static_cast<SpyEngine*> (getEngine()); }

    int engineParameterUpdates = 0;
};

} // namespace test_support
