#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

namespace ostravel_cli
{

/** `state FILE`: shows what a saved state restores into a fresh processor, or says clearly that
    it is not a state. */
int runStateCommand (const juce::StringArray& arguments, std::ostream& out, std::ostream& err);

} // namespace ostravel_cli
