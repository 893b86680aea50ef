#include "framework/editor/EditorSettingsFile.h"

#include "framework/untrusted/UntrustedFile.h"

#include <juce_data_structures/juce_data_structures.h>

namespace amp_ui
{

namespace
{
    /** The file holds a folder name and a zoom; anything far larger is not ours. */
    constexpr size_t maximumSettingsBytes = 1024 * 1024;

    juce::PropertiesFile::Options fileOptions()
    {
        juce::PropertiesFile::Options options;
        options.millisecondsBeforeSaving = -1;  // saved when a value is set, not on a timer
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        return options;
    }
}

EditorSettingsFile::EditorSettingsFile (const juce::File& fileToUse)
    : file (fileToUse)
{
}

juce::File EditorSettingsFile::defaultFor (const juce::String& productName)
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (productName)
        .getChildFile ("Editor.settings");
}

juce::String EditorSettingsFile::getValue (const char* key) const
{
    if (! UntrustedFile::isSafeXmlOrAbsent (file, maximumSettingsBytes))
        return {};

    return juce::PropertiesFile (file, fileOptions()).getValue (key);
}

void EditorSettingsFile::setValue (const char* key, const juce::String& value) const
{
    // A file that is not safe to read is left as it is.
    if (! UntrustedFile::isSafeXmlOrAbsent (file, maximumSettingsBytes))
        return;

    juce::PropertiesFile settings (file, fileOptions());
    settings.setValue (key, value);
    settings.saveIfNeeded();
}

} // namespace amp_ui
