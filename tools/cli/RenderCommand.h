#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

namespace ostravel_cli
{

/** `render IN.wav OUT.wav [options]`: runs the product processor over a WAV file as a host would. */
int runRenderCommand (const juce::StringArray& arguments, std::ostream& err);

} // namespace ostravel_cli
