/*
 * Checks that the standard preset folder is an absolute path ending in the product's name and then
 * Presets.
 */
#include "framework/presets/UserPresetFolder.h"

#include <gtest/gtest.h>

namespace
{
using amp_ui::UserPresetFolder;

TEST (UserPresetFolder, IsTheProductsPresetsFolderInThePerUserDataFolder)
{
    const auto folder = UserPresetFolder::standard ("Ostravel");

    EXPECT_EQ (folder.getFileName(), "Presets");
    EXPECT_EQ (folder.getParentDirectory().getFileName(), "Ostravel");
    EXPECT_TRUE (juce::File::isAbsolutePath (folder.getFullPathName()));
}

} // namespace
