#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

namespace ostravel_cli
{

/** `snapshot OUT.png [options]`: paints the product editor offscreen into a PNG, no display needed. */
int runSnapshotCommand (const juce::StringArray& arguments, std::ostream& err);

} // namespace ostravel_cli
