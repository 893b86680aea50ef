#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace test_support
{

/** The built VST3, loaded through JUCE's VST3 hosting as a host loads it; null when it will not load. */
std::unique_ptr<juce::AudioPluginInstance> loadHostedVst3();

} // namespace test_support
