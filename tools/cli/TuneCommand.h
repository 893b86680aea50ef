#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

namespace ostravel_cli
{

/** `tune IN.wav`: the tuner's reading of the recording every 100 ms: time, note with octave,
    cents and frequency, or "(no note)". Channels are mixed down first. */
int runTuneCommand (const juce::StringArray& arguments, std::ostream& out, std::ostream& err);

} // namespace ostravel_cli
