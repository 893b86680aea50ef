#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

namespace ostravel_cli
{

/** `params [--json]`: one line (or JSON object) per parameter, in the processor's order. */
int runParamsCommand (const juce::StringArray& arguments, std::ostream& out, std::ostream& err);

} // namespace ostravel_cli
