#include "framework/editor/AmpFonts.h"

namespace amp_ui
{

juce::Font AmpFonts::make (float height, int styleFlags)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (juce::String(), height, styleFlags));
#else
    // JUCE 7 keeps an empty name as a literal (unfindable) face for styled fonts; this
    // constructor names the default sans-serif face instead.
    return juce::Font (height, styleFlags);
#endif
}

} // namespace amp_ui
