/*
 * Judges a rendered pixel against an expected one, and works out the colour a translucent layer
 * leaves on an opaque background. The result of over can serve as the expected colour for near.
 */
#include "tests/support/ColourMatch.h"

#include <cmath>
#include <cstdlib>

namespace test_support
{

::testing::AssertionResult ColourMatch::near (juce::Colour actual, juce::Colour expected, int tolerance)
{
    const int channels[][2] { { actual.getAlpha(), expected.getAlpha() }, { actual.getRed(), expected.getRed() },
                              { actual.getGreen(), expected.getGreen() }, { actual.getBlue(), expected.getBlue() } };

    // The first channel out of range ends the check; a difference equal to the tolerance still
    // passes.
    for (const auto& pair : channels)
        if (std::abs (pair[0] - pair[1]) > tolerance)
            return ::testing::AssertionFailure() << "got 0x" << actual.toDisplayString (true) << ", expected 0x"
                                                 << expected.toDisplayString (true) << " within " << tolerance;

    return ::testing::AssertionSuccess();
}

juce::Colour ColourMatch::over (juce::Colour top, juce::Colour background)
{
    const auto a = top.getAlpha() / 255.0;
    // With alpha 128, 200 over 100 gives 100 + 100 * 128 / 255 = 150.2, rounded to 150.
    const auto mix = [a] (int t, int b) { return (juce::uint8) std::lround (b + (t - b) * a); };
    return juce::Colour (mix (top.getRed(), background.getRed()), mix (top.getGreen(), background.getGreen()),
                         mix (top.getBlue(), background.getBlue()), (juce::uint8) 255);
}

} // namespace test_support
