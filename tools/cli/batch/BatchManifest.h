#pragma once

#include "tools/cli/batch/BatchSource.h"

#include <vector>

namespace ostravel_cli
{

/** A list of inputs with options of their own, as CSV with a header line or as JSON lines (one
    object per line). Fields: input, and optionally output (a file name or pattern inside the
    output folder), preset, state, ir_a, ir_b, set (ID=VALUE pairs; in CSV separated by ';'),
    tail, bits. Relative files are taken from the manifest's folder. */
struct BatchManifest
{
    /** Each line on top of the batch's shared options; fails naming the line that is wrong. */
    static juce::Result parse (const juce::String& text, const juce::File& folder, const RenderOptions& shared,
                               std::vector<BatchSource>& sources);
};

} // namespace ostravel_cli
