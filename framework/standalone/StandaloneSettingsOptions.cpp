#include "framework/standalone/StandaloneSettingsOptions.h"

#include "framework/untrusted/UntrustedFile.h"
#include "framework/untrusted/XmlTextGuard.h"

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

std::unique_ptr<juce::PropertiesFile> StandaloneSettingsOptions::open()
{
    // The plug-in's state is kept in the file too, so it may be as large as XML text can be.
    const auto options = create();
    const auto file = options.getDefaultFile();
    const auto safe = UntrustedFile::isSafeXmlOrAbsent (file, (size_t) XmlTextGuard::maximumTextBytes);
    return std::make_unique<juce::PropertiesFile> (safe ? file : juce::File(), options);
}

} // namespace amp_ui
