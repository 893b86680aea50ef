#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace test_support
{

/** The preset files of product/presets read as plain XML, apart from the code that embeds and
    exports them, for checking what hosts restore against what the files say. */
struct FactoryPresetFiles
{
    /** How far a restored value may be from the file's: the parameter snaps to its step in single
        precision (-0.7 dB becomes -0.69999886); the finest step is 0.001. */
    static constexpr float valueTolerance = 1.0e-4f;

    /** The preset names, in the order of the files. */
    static std::vector<std::string> names();

    /** Parameter values by ID of the file holding the named preset; empty when there is none. */
    static std::map<std::string, float> parameterValues (const std::string& presetName);

    /** Parameter values by ID of a state block as the plug-in saves it. */
    static std::map<std::string, float> parameterValues (const juce::MemoryBlock& stateBlock);

    /** A test name for a preset name: its letters and digits. */
    static std::string testName (const ::testing::TestParamInfo<std::string>& row);
};

} // namespace test_support
