/*
 * Builds the path of the folder that holds a user's presets, branching on the operating system. It
 * only computes paths; no folder is created here.
 */
#include "framework/presets/UserPresetFolder.h"

namespace amp_ui
{

juce::File UserPresetFolder::standard (const juce::String& productName)
{
    const auto onWindows = (juce::SystemStats::getOperatingSystemType() & juce::SystemStats::Windows) != 0;
    const auto dataFolder = onWindows ? juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                      : xdgDataHome (juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {}),
                                                     juce::File::getSpecialLocation (juce::File::userHomeDirectory));

    return dataFolder.getChildFile (productName).getChildFile ("Presets");
}

juce::File UserPresetFolder::xdgDataHome (const juce::String& variableValue, const juce::File& home)
{
    // An unset variable arrives as an empty string, which is not an absolute path, so it takes the
    // default below just as a relative value does.
    if (juce::File::isAbsolutePath (variableValue))
        return juce::File (variableValue);

    return home.getChildFile (".local").getChildFile ("share");
}

} // namespace amp_ui
