#pragma once

#include <juce_core/juce_core.h>

namespace amp_dsp
{

/** The equal-tempered note nearest to a frequency, with A4 at 440 Hz, and how far the frequency
    lies from it in cents. */
struct ChromaticNote
{
    int midiNote = 69;    // 69 is A4
    double cents = 0.0;   // -50 .. +50

    static ChromaticNote fromFrequency (double frequencyHz);

    /** "C", "C#", "D", ... "B". */
    juce::String name() const;

    /** Scientific octave number: E2 is a guitar's low E, A4 the 440 Hz A. */
    int octave() const;

    /** The cents with a sign and one decimal: "+3.2", "-11.1", and "0.0" for what rounds to it. */
    juce::String centsText() const;
};

} // namespace amp_dsp
