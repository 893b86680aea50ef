#pragma once

#include <juce_core/juce_core.h>

namespace amp_ui
{

/** Reads text that is a finite decimal number and nothing else ("6.2", "-80", "1e-3"); unlike
    juce::String::getDoubleValue it refuses "loud", "5dB", "nan" and "inf". */
bool parseFiniteNumber (const juce::String& text, double& value);

} // namespace amp_ui
