#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

namespace ostravel_cli
{

/** `snapshot OUT.png [--state FILE] [--set ID=VALUE]... [--meter DB]`: paints the product editor offscreen into a PNG, no display needed. */
int runSnapshotCommand (const juce::StringArray& arguments, std::ostream& err);

} // namespace ostravel_cli
