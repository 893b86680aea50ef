#pragma once

#include <juce_core/juce_core.h>

namespace amp_ui
{

/** The device type names the start-up device rule compares, for one platform.

    The rule is the same everywhere; only the names differ: the preferred low-latency driver
    type (tried first, at a fixed rate and buffer), the shared-mode types the rule always moves
    away from, and the low-latency types it moves to, in order of preference.
*/
struct AudioDeviceTypeNames
{
    juce::String preferredType;
    juce::StringArray sharedModeTypes;
    juce::StringArray lowLatencyTypes;

    /** "ASIO"; "DirectSound" and "Windows Audio"; the low-latency, then the exclusive WASAPI mode. */
    static AudioDeviceTypeNames forWindows();

    /** "JACK" in the place of ASIO and "ALSA" as the low-latency type; Linux has no shared mode
        to leave. */
    static AudioDeviceTypeNames forLinux();

    /** The record of the platform this is built for. */
    static AudioDeviceTypeNames forThisPlatform();
};

} // namespace amp_ui
