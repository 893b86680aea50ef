/*
 * Scans the built VST3 bundle and creates an instance of the first plug-in type found, at 48 kHz
 * with blocks of 512 samples.
 */
#include "tests/support/HostedVst3.h"

#include <gtest/gtest.h>

namespace test_support
{

std::unique_ptr<juce::AudioPluginInstance> loadHostedVst3()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, OSTRAVEL_VST3_BUNDLE);
    if (types.isEmpty())
        return {};

    juce::String error;
    auto instance = format.createInstanceFromDescription (*types[0], 48000.0, 512, error);
    // Records a test failure but carries on.
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

} // namespace test_support
