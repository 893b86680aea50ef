#pragma once

#include <juce_graphics/juce_graphics.h>

namespace amp_ui
{

/** Every editor font: the default sans-serif face at a height and style (Font::plain or Font::bold). */
struct AmpFonts
{
    static juce::Font make (float height, int styleFlags);
};

} // namespace amp_ui
