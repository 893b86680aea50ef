/*
 * Stores the parent folder of a chosen file as a path under one settings key, and gives it back
 * only while that path is an existing directory.
 */
#include "framework/editor/ImpulseFolderMemory.h"

namespace amp_ui
{

namespace
{
    constexpr const char* lastFolderKey = "lastImpulseFolder";
}

ImpulseFolderMemory::ImpulseFolderMemory (const juce::File& settingsFile)
    : settings (settingsFile)
{
}

juce::File ImpulseFolderMemory::lastFolder() const
{
    const auto path = settings.getValue (lastFolderKey);

    // Empty or relative text stops here, because juce::File expects an absolute path.
    if (! juce::File::isAbsolutePath (path))
        return {};

    const juce::File folder (path);
    return folder.isDirectory() ? folder : juce::File();
}

void ImpulseFolderMemory::remember (const juce::File& chosenFile) const
{
    settings.setValue (lastFolderKey, chosenFile.getParentDirectory().getFullPathName());
}

} // namespace amp_ui
