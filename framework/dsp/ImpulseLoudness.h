#pragma once

#include "framework/dsp/ImpulseAudio.h"
#include "framework/dsp/StockImpulse.h"

#include <optional>

namespace amp_dsp
{

/** How loud an impulse response plays a guitar: its energy weighted over the guitar band, 80 Hz
    to 6 kHz, with equal weight per octave as an amplifier's output roughly has. Measured on the
    magnitude response, it ignores trailing silence and what lies outside the band, such as a DC
    offset, and it counts a long tail by the energy it adds. A stereo response counts the mean of
    its channels, so that one gain for both keeps its balance.

    Sums run in double on samples scaled by their peak, so that no finite float overflows them.
*/
struct ImpulseLoudness
{
    /** The weighted energy (0 for silence in the band). */
    static double bandEnergy (const ImpulseAudio& audio);

    /** The mean band energy of the distinct responses the lookup gives, starting at index 0 and
        stopping at the first repeat (an index out of range gives the first); 0 without any. */
    static double stockEnergy (StockImpulseLookup stockImpulses);

    /** The gain that brings a response to the reference energy; none for a response silent in
        the band, or so quiet that it would take more than the largest gain allowed. */
    static std::optional<double> matchingGain (const ImpulseAudio& audio, double referenceEnergy);

    static constexpr double largestGainDecibels = 60.0;
};

} // namespace amp_dsp
