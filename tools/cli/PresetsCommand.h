#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

namespace ostravel_cli
{

/** `presets`: one tab-separated line per preset in list order (built-in ones, then the user's),
    with the file of each user preset and, for a file that is no preset, why it is unreadable. */
int runPresetsCommand (const juce::StringArray& arguments, std::ostream& out, std::ostream& err);

} // namespace ostravel_cli
