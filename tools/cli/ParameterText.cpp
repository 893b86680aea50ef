/*
 * Gives parameters a kind name and prints their values as text. Kinds come from the parameter's
 * run-time class, with float as the fallback for whatever is neither a choice nor a switch.
 */
#include "tools/cli/ParameterText.h"

#include <charconv>

namespace ostravel_cli
{

ParameterText::Kind ParameterText::kindOf (const juce::RangedAudioParameter& parameter)
{
    if (dynamic_cast<const juce::AudioParameterChoice*> (&parameter) != nullptr)
        return Kind::choice;

    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        return Kind::toggle;

    return Kind::floating;
}

const char* ParameterText::kindName (Kind kind)
{
    switch (kind)
    {
        case Kind::choice: return "choice";
        case Kind::toggle: return "switch";
        case Kind::floating: break;
    }
    return "float";
}

juce::String ParameterText::number (float value)
{
    char text[32];
    // The float nearest 6.2 is about 6.1999998, which seven digits round back to 6.2. to_chars
    // writes no terminator, so the length is taken from result.ptr.
    const auto result = std::to_chars (text, text + sizeof (text), (double) value, std::chars_format::general, 7);
    return juce::String (text, (size_t) (result.ptr - text));
}

} // namespace ostravel_cli
