/*
 * Small files in a temporary folder show what the bounded reader accepts, which refusal it gives
 * otherwise, and that a refusal leaves the caller's data alone. The XML check is tried on the same
 * path while it is absent, well formed, too long and malformed.
 */
#include "framework/untrusted/UntrustedFile.h"

#include <gtest/gtest.h>

namespace
{
using amp_ui::FileRefusal;
using amp_ui::UntrustedFile;

class UntrustedFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile ("ostravel-untrusted");
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder;
};

TEST_F (UntrustedFileTest, ReadsARegularFileWithinItsLimit)
{
    const auto file = folder.getChildFile ("state.xml");
    ASSERT_TRUE (file.replaceWithText ("<A/>"));

    juce::MemoryBlock image;
    // The limit is inclusive: the text is exactly four bytes long.
    EXPECT_EQ (UntrustedFile::read (file, 4, image), FileRefusal::none);
    EXPECT_EQ (image.toString(), "<A/>");
}

TEST_F (UntrustedFileTest, RefusesWhatIsNotAFileWithinItsLimitAndKeepsWhatItHad)
{
    const auto file = folder.getChildFile ("state.xml");
    ASSERT_TRUE (file.replaceWithText ("<A/>"));

    const std::pair<juce::File, FileRefusal> cases[] {
        { file, FileRefusal::tooLarge },
        { folder, FileRefusal::folder },
        { folder.getChildFile ("gone.xml"), FileRefusal::missing },
        { folder.getChildFile ("gone").getChildFile ("deeper.xml"), FileRefusal::missing },
    };

    for (const auto& [refused, refusal] : cases)
    {
        // The block starts with contents of its own, so a reader that cleared or resized it before
        // refusing would be noticed.
        juce::MemoryBlock image ("kept", 4);
        EXPECT_EQ (UntrustedFile::read (refused, 3, image), refusal) << refused.getFullPathName();
        EXPECT_EQ (image.toString(), "kept");
    }
}

TEST_F (UntrustedFileTest, HandsOnlySafeXmlToAParserOfItsOwn)
{
    const auto file = folder.getChildFile ("Editor.settings");
    EXPECT_TRUE (UntrustedFile::isSafeXmlOrAbsent (file, 64));

    ASSERT_TRUE (file.replaceWithText ("<PROPERTIES><VALUE name=\"a\" val=\"b\"/></PROPERTIES>"));
    EXPECT_TRUE (UntrustedFile::isSafeXmlOrAbsent (file, 64));
    // The text is 50 bytes long, so it passes a limit of 64 and fails one of 16. The malformed
    // text below has 48, so its length cannot be the reason for refusing it.
    EXPECT_FALSE (UntrustedFile::isSafeXmlOrAbsent (file, 16));

    ASSERT_TRUE (file.replaceWithText ("<PROPERTIES><VALUE name=\"a\" val=\"b\"</PROPERTIES>"));
    EXPECT_FALSE (UntrustedFile::isSafeXmlOrAbsent (file, 64));
    EXPECT_FALSE (UntrustedFile::isSafeXmlOrAbsent (folder, 64));
}

} // namespace
