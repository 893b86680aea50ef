#pragma once

#include <juce_core/juce_core.h>

namespace amp_ui
{

/** The folder of the impulse response a user chose last, where the WAV chooser opens next time:
    in the standalone application and in every plug-in host alike, across sessions.

    It lives in a small settings file of its own, per user, read and written at each use, so that
    every editor and every process shares it. The standalone application's settings file is not
    used: its holder rewrites that file whole from what it holds, and would drop the folder.
*/
class ImpulseFolderMemory
{
public:
    explicit ImpulseFolderMemory (const juce::File& settingsFile);

    /** "Editor.settings" in the product's folder of the user's application-data folder
        (~/.config/<product>/ on Linux, %APPDATA%\<product>\ on Windows). */
    static juce::File defaultSettingsFile (const juce::String& productName);

    /** The folder remembered, if it still exists; otherwise no folder. */
    juce::File lastFolder() const;

    /** Remembers the folder of a file the user chose. */
    void remember (const juce::File& chosenFile) const;

private:
    const juce::File settingsFile;
};

} // namespace amp_ui
