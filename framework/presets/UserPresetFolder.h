#pragma once

#include <juce_core/juce_core.h>

namespace amp_ui
{

/** Where a user's own presets live: the product's "Presets" folder in the per-user data folder.

    That is $XDG_DATA_HOME/<product>/Presets (by default ~/.local/share/<product>/Presets) on
    desktops that follow the XDG base directories, and %APPDATA%\<product>\Presets on Windows.
*/
struct UserPresetFolder
{
    static juce::File standard (const juce::String& productName);

    /** The XDG rule: the variable's value when it is an absolute path, else ~/.local/share. */
    static juce::File xdgDataHome (const juce::String& variableValue, const juce::File& home);
};

} // namespace amp_ui
