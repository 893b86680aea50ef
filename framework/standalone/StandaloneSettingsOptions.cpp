#include "framework/standalone/StandaloneSettingsOptions.h"

namespace amp_ui
{

juce::PropertiesFile::Options StandaloneSettingsOptions::create()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Ostravel";
    options.filenameSuffix = ".settings";
   #if JUCE_LINUX || JUCE_BSD
    // An absolute folder name replaces JUCE's "~/." + name.
    options.folderName = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                             .getChildFile (options.applicationName)
                             .getFullPathName();
   #else
    options.folderName = {};
   #endif
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

} // namespace amp_ui
