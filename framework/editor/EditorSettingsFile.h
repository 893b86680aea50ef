#pragma once

#include <juce_core/juce_core.h>

namespace amp_ui
{

/** The small per-user settings file that every editor shares, in the standalone application and
    in every plug-in host alike, across sessions: the impulse folder last chosen, the zoom.

    It is read and written at each use, so that every editor and every process sees the latest.
    The standalone application's settings file is not used: its holder rewrites that file whole
    from what it holds, and would drop these values. */
class EditorSettingsFile
{
public:
    explicit EditorSettingsFile (const juce::File& file);

    /** "Editor.settings" in the product's folder of the user's application-data folder
        (~/.config/<product>/ on Linux, %APPDATA%\<product>\ on Windows). */
    static juce::File defaultFor (const juce::String& productName);

    /** The text kept under the key; empty when there is none, or when the file is not one that
        is safe to read (which setting a value then leaves as it is). */
    juce::String getValue (const char* key) const;
    void setValue (const char* key, const juce::String& value) const;

private:
    const juce::File file;
};

} // namespace amp_ui
