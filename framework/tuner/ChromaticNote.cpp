/*
 * Converts a frequency to a MIDI note number plus a remainder in cents, from which the name,
 * octave and text are derived.
 */
#include "framework/tuner/ChromaticNote.h"

#include <cmath>

namespace amp_dsp
{

namespace
{
    constexpr double referenceA4Hz = 440.0;
    constexpr int referenceMidiNote = 69;
    constexpr const char* noteNames[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    // C++'s % keeps the dividend's sign, so -1 would index before the names; this yields 11.
    int positiveModulo (int value, int divisor) { return ((value % divisor) + divisor) % divisor; }
}

ChromaticNote ChromaticNote::fromFrequency (double frequencyHz)
{
    const auto semitones = referenceMidiNote + 12.0 * std::log2 (frequencyHz / referenceA4Hz);
    const auto nearest = (int) std::lround (semitones);
    return { nearest, 100.0 * (semitones - nearest) };
}

juce::String ChromaticNote::name() const
{
    return noteNames[positiveModulo (midiNote, 12)];
}

int ChromaticNote::octave() const
{
    // Removing the pitch class first makes the division exact: (69 - 9) / 12 - 1 = 4.
    return (midiNote - positiveModulo (midiNote, 12)) / 12 - 1;
}

juce::String ChromaticNote::centsText() const
{
    // Rounding before choosing the sign keeps -0.04 from reading "-0.0".
    const auto tenths = std::lround (cents * 10.0);
    const auto text = juce::String (std::abs ((double) tenths) / 10.0, 1);
    return tenths > 0 ? "+" + text : tenths < 0 ? "-" + text : text;
}

} // namespace amp_dsp
