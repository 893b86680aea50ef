/*
 * Turns peaks and the time between them into a falling level, a held peak and a latched clip flag,
 * with the fall set by elapsed time and not by the number of updates.
 */
#include "framework/standalone/stagebar/MeterBallistics.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace amp_ui
{

void MeterBallistics::update (float peak, double elapsedSeconds)
{
    const auto peakDb = juce::jlimit (floorDb, topDb, juce::Decibels::gainToDecibels (peak, floorDb));
    const auto fall = (float) (fallDbPerSecond * elapsedSeconds);

    // With 0.5 seconds elapsed the fall is 12 dB, so a bar at -6 given a peak of -30 stops at -18.
    levelDb = juce::jmax (peakDb, levelDb - fall);

    if (peakDb >= peakHoldDb)
    {
        peakHoldDb = peakDb;
        peakHeldFor = 0.0;
    }
    else
    {
        peakHeldFor += elapsedSeconds;
        if (peakHeldFor > peakHoldSeconds)
            peakHoldDb = juce::jmax (levelDb, peakHoldDb - fall);
    }

    if (peak >= 1.0f)
        clipped = true;
}

float MeterBallistics::proportionOf (float decibels) noexcept
{
    return juce::jlimit (0.0f, 1.0f, (decibels - floorDb) / (topDb - floorDb));
}

} // namespace amp_ui
