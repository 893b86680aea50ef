#pragma once

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace test_support
{

/** Compares rendered pixels with expected colours, channel by channel. */
struct ColourMatch
{
    /** Alpha, red, green and blue each within `tolerance` of the expected value. */
    static ::testing::AssertionResult near (juce::Colour actual, juce::Colour expected, int tolerance = 0);

    /** The expected colour laid with its own alpha over an opaque background. */
    static juce::Colour over (juce::Colour top, juce::Colour background);
};

} // namespace test_support
