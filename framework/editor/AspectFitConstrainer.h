#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace amp_ui
{

/** Keeps a fixed aspect ratio as JUCE's constrainer does, but fits the size it keeps inside the
    size asked (by a host's window or a dragged corner) rather than around it, so that no part of
    the editor falls outside a host's window. Needs its fixed aspect ratio set. */
class AspectFitConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds, const juce::Rectangle<int>& limits,
                      bool isStretchingTop, bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight) override;
};

} // namespace amp_ui
