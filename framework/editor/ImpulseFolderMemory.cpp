#include "framework/editor/ImpulseFolderMemory.h"

#include "framework/untrusted/UntrustedFile.h"

#include <juce_data_structures/juce_data_structures.h>

namespace amp_ui
{

namespace
{
    constexpr const char* lastFolderKey = "lastImpulseFolder";

    /** The file holds one folder name; anything far larger is not ours. */
    constexpr size_t maximumSettingsBytes = 1024 * 1024;

    juce::PropertiesFile::Options fileOptions()
    {
        juce::PropertiesFile::Options options;
        options.millisecondsBeforeSaving = -1;  // saved when a folder is remembered, not on a timer
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        return options;
    }
}

ImpulseFolderMemory::ImpulseFolderMemory (const juce::File& settingsFileToUse)
    : settingsFile (settingsFileToUse)
{
}

juce::File ImpulseFolderMemory::defaultSettingsFile (const juce::String& productName)
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (productName)
        .getChildFile ("Editor.settings");
}

juce::File ImpulseFolderMemory::lastFolder() const
{
    if (! UntrustedFile::isSafeXmlOrAbsent (settingsFile, maximumSettingsBytes))
        return {};

    const auto path = juce::PropertiesFile (settingsFile, fileOptions()).getValue (lastFolderKey);

    if (! juce::File::isAbsolutePath (path))
        return {};

    const juce::File folder (path);
    return folder.isDirectory() ? folder : juce::File();
}

void ImpulseFolderMemory::remember (const juce::File& chosenFile) const
{
    // A file that is not safe to read is left as it is.
    if (! UntrustedFile::isSafeXmlOrAbsent (settingsFile, maximumSettingsBytes))
        return;

    juce::PropertiesFile settings (settingsFile, fileOptions());
    settings.setValue (lastFolderKey, chosenFile.getParentDirectory().getFullPathName());
    settings.saveIfNeeded();
}

} // namespace amp_ui
