/*
 * Lets JUCE's constrainer settle the bounds first, then refits them inside the size asked if
 * either side came out larger.
 */
#include "framework/editor/AspectFitConstrainer.h"

namespace amp_ui
{

void AspectFitConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                        const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                                        bool isStretchingBottom, bool isStretchingRight)
{
    const auto given = bounds;
    juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                                   isStretchingBottom, isStretchingRight);

    if (bounds.getWidth() <= given.getWidth() && bounds.getHeight() <= given.getHeight())
        return;

    const auto ratio = getFixedAspectRatio();
    // The tighter side decides: at a ratio of 940:560, a request of 1000 x 560 takes min (1000,
    // 940) and becomes 940 x 560. The minimum width still wins over a smaller request.
    const auto width = juce::jlimit (getMinimumWidth(), getMaximumWidth(),
                                     juce::jmin (given.getWidth(), juce::roundToInt (given.getHeight() * ratio)));
    bounds.setSize (width, juce::roundToInt (width / ratio));
}

} // namespace amp_ui
