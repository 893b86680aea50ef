/*
 * Pins down the options of the standalone settings file, first field by field and then through the
 * path JUCE derives from them. A change in name, suffix or folder would make the application look
 * elsewhere for its settings.
 */
#include "framework/standalone/StandaloneSettingsOptions.h"

#include <gtest/gtest.h>

namespace
{

TEST (StandaloneSettingsOptions, KeepsAnXmlFileSavedThreeSecondsAfterAChange)
{
    const auto options = amp_ui::StandaloneSettingsOptions::create();

    EXPECT_EQ (options.applicationName, "Ostravel");
    EXPECT_EQ (options.filenameSuffix, ".settings");
    EXPECT_EQ (options.osxLibrarySubFolder, "Application Support");
    EXPECT_FALSE (options.commonToAllUsers);
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);
    EXPECT_FALSE (options.doNotSave);
    // A positive delay lets changes that follow closely end up in one write.
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_EQ (options.processLock, nullptr);
}

TEST (StandaloneSettingsOptions, PutsOstravelSettingsInAnOstravelFolderOfTheUsersApplicationData)
{
    const auto expected = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                              .getChildFile ("Ostravel")
                              .getChildFile ("Ostravel.settings");

    // JUCE builds the file name from the application name and the suffix, "Ostravel" plus
    // ".settings".
    EXPECT_EQ (amp_ui::StandaloneSettingsOptions::create().getDefaultFile().getFullPathName(), expected.getFullPathName());
}

} // namespace
