#pragma once

#include "framework/editor/EditorSettingsFile.h"

namespace amp_ui
{

/** The folder of the impulse response a user chose last, where the WAV chooser opens next time:
    in the standalone application and in every plug-in host alike, across sessions. */
class ImpulseFolderMemory
{
public:
    explicit ImpulseFolderMemory (const juce::File& settingsFile);

    /** The folder remembered, if it still exists; otherwise no folder. */
    juce::File lastFolder() const;

    /** Remembers the folder of a file the user chose. */
    void remember (const juce::File& chosenFile) const;

private:
    const EditorSettingsFile settings;
};

} // namespace amp_ui
