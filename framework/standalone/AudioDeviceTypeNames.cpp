/*
 * Supplies the names the device rule works with, the platform being picked at compile time.
 */
#include "framework/standalone/AudioDeviceTypeNames.h"

namespace amp_ui
{

AudioDeviceTypeNames AudioDeviceTypeNames::forWindows()
{
    return { "ASIO",
             { "DirectSound", "Windows Audio" },
             { "Windows Audio (Low Latency Mode)", "Windows Audio (Exclusive Mode)" } };
}

AudioDeviceTypeNames AudioDeviceTypeNames::forLinux()
{
    // With no shared-mode names, the rule's contains() test on the starting type is false.
    return { "JACK", {}, { "ALSA" } };
}

AudioDeviceTypeNames AudioDeviceTypeNames::forThisPlatform()
{
   #if JUCE_LINUX || JUCE_BSD
    return forLinux();
   #else
    return forWindows();
   #endif
}

} // namespace amp_ui
