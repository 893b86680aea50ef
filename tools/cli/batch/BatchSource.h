#pragma once

#include "tools/cli/RenderOptions.h"

namespace ostravel_cli
{

/** One input of a batch before it meets the presets: a file named on the command line or a line
    of a manifest, with the options that apply to it and the pattern its output names follow. */
struct BatchSource
{
    RenderOptions options;     // the input and everything but the output; a preset of its own or none
    juce::String namePattern;  // empty for the batch's own
    int manifestLine = 0;      // 0 for a command-line input
};

} // namespace ostravel_cli
