/*
 * Checks that the folder of the last chosen file is kept in a settings file between short-lived
 * ImpulseFolderMemory objects, and that unreadable settings are neither used nor overwritten.
 */
#include "framework/editor/ImpulseFolderMemory.h"

#include <gtest/gtest.h>

namespace
{
using amp_ui::ImpulseFolderMemory;

class ImpulseFolderMemoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile ("ostravel-folder-memory");
        ASSERT_TRUE (folder.getChildFile ("IRs").createDirectory());
        // Only the path is built; room.wav is not created, so remember has to work from the path
        // alone.
        chosen = folder.getChildFile ("IRs").getChildFile ("room.wav");
        settings = folder.getChildFile ("Editor.settings");
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder, chosen, settings;
};

TEST_F (ImpulseFolderMemoryTest, RecallsTheFolderOfTheFileChosenLast)
{
    EXPECT_EQ (ImpulseFolderMemory (settings).lastFolder(), juce::File());

    // A new object at each step makes the folder travel through the settings file, not through a
    // member.
    ImpulseFolderMemory (settings).remember (chosen);
    EXPECT_EQ (ImpulseFolderMemory (settings).lastFolder(), chosen.getParentDirectory());
}

TEST_F (ImpulseFolderMemoryTest, NeitherReadsNorWritesASettingsFileThatIsNotSafeToRead)
{
    // Well-formed XML, but nested 40 deep; the same text must still be there after remember.
    const auto tooDeep = juce::String::repeatedString ("<A>", 40) + juce::String::repeatedString ("</A>", 40);
    ASSERT_TRUE (settings.replaceWithText (tooDeep));

    const ImpulseFolderMemory memory (settings);
    EXPECT_EQ (memory.lastFolder(), juce::File());
    memory.remember (chosen);
    EXPECT_EQ (settings.loadFileAsString(), tooDeep);

    ASSERT_TRUE (settings.deleteFile() && settings.createDirectory());
    memory.remember (chosen);
    EXPECT_TRUE (settings.isDirectory());
    EXPECT_EQ (memory.lastFolder(), juce::File());
}

} // namespace
