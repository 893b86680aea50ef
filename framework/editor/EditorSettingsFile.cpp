#include "framework/editor/EditorSettingsFile.h"

#include <juce_data_structures/juce_data_structures.h>

namespace amp_ui
{

namespace
{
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
    return juce::PropertiesFile (file, fileOptions()).getValue (key);
}

void EditorSettingsFile::setValue (const char* key, const juce::String& value) const
{
    juce::PropertiesFile settings (file, fileOptions());
    settings.setValue (key, value);
    settings.saveIfNeeded();
}

} // namespace amp_ui
