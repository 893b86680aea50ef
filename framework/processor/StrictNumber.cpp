/*
 * Parses a whole string as one finite double and leaves value untouched on failure.
 */
#include "framework/processor/StrictNumber.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace amp_ui
{

bool parseFiniteNumber (const juce::String& text, double& value)
{
    const auto utf8 = text.toStdString();
    // strtod skips leading white space, so " 6.2" has to be refused here.
    if (utf8.empty() || std::isspace ((unsigned char) utf8.front()))
        return false;

    char* end = nullptr;
    const auto parsed = std::strtod (utf8.c_str(), &end);
    // For "5dB" strtod stops at the d, short of the end.
    if (end != utf8.c_str() + utf8.size() || ! std::isfinite (parsed))
        return false;

    value = parsed;
    return true;
}

} // namespace amp_ui
