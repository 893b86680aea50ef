/*
 * Checks the two steps that turn a typed preset name into a file: whether the name is acceptable,
 * and how it is spelled on disk. Acceptance is the looser of the two: a slash passes the check and
 * is replaced only in the file name. Both steps are driven by tables, so a new rule is covered by
 * adding a row.
 */
#include "framework/presets/PresetName.h"

#include "tests/support/LabelledCases.h"

#include <gtest/gtest.h>

namespace
{
using amp_ui::PresetName;

struct NameCase
{
    const char* label;
    juce::String name;
    const char* problem;  // empty for a valid name
};

// Googletest finds this by argument lookup and prints the label when a row fails, rather than the
// struct's raw bytes.
void PrintTo (const NameCase& c, std::ostream* os) { *os << c.label; }

class PresetNameCheck : public ::testing::TestWithParam<NameCase> {};

TEST_P (PresetNameCheck, AcceptsPrintableNamesAndSaysWhatIsWrongWithOthers)
{
    const auto result = PresetName::check (GetParam().name);
    const juce::String problem (GetParam().problem);

    EXPECT_EQ (result.wasOk(), problem.isEmpty()) << result.getErrorMessage();
    // An empty problem is contained in any message, so this adds something only for refused names,
    // which must fail for the expected reason.
    EXPECT_TRUE (result.getErrorMessage().contains (problem)) << result.getErrorMessage();
}

// The literal is split after \x9c because the hex escape would otherwise swallow the b and e that
// follow. The TooLong row spells out 64, so it has to change together with maximumLength.
INSTANTIATE_TEST_SUITE_P (Names, PresetNameCheck, ::testing::Values (
    NameCase { "Plain", "Glass Clean", "" },
    NameCase { "PunctuationFilesRefuse", "AC/DC: Back in Black?", "" },
    NameCase { "Accented", juce::String (juce::CharPointer_UTF8 ("\xc3\x9c" "ber Crunch")), "" },
    NameCase { "ExactlyAtTheLimit", juce::String::repeatedString ("x", PresetName::maximumLength), "" },
    NameCase { "SpacesAroundAreTrimmed", "  Lead  ", "" },
    NameCase { "Empty", "", "needs a name" },
    NameCase { "OnlySpaces", "   ", "needs a name" },
    NameCase { "TooLong", juce::String::repeatedString ("x", PresetName::maximumLength + 1), "at most 64 characters" },
    NameCase { "LineBreak", "Two\nLines", "control characters" },
    NameCase { "Tab", "Tab\tName", "control characters" }),
    test_support::ByLabel {});

struct FileNameCase
{
    const char* label;
    juce::String name;
    juce::String fileName;
};

void PrintTo (const FileNameCase& c, std::ostream* os) { *os << c.label; }

class PresetFileName : public ::testing::TestWithParam<FileNameCase> {};

TEST_P (PresetFileName, IsOneThatLinuxAndWindowsBothAccept)
{
    EXPECT_EQ (PresetName::fileNameFor (GetParam().name), GetParam().fileName);
}

// Replacement is one for one: the run >|" becomes three underscores. For a device name the
// underscore goes before the extension, so NUL.backup gives NUL_.backup.
INSTANTIATE_TEST_SUITE_P (Names, PresetFileName, ::testing::Values (
    FileNameCase { "PlainNameIsKept", "Glass Clean", "Glass Clean" },
    FileNameCase { "AccentsAreKept", juce::String (juce::CharPointer_UTF8 ("\xc3\x9c" "ber")), juce::String (juce::CharPointer_UTF8 ("\xc3\x9c" "ber")) },
    FileNameCase { "RefusedCharactersBecomeUnderscores", "AC/DC: <Back>|\"in\"\\Black?*", "AC_DC_ _Back___in__Black__" },
    FileNameCase { "LeadingDotWouldHideTheFile", ".hidden", "_hidden" },
    FileNameCase { "TrailingDotsAndSpacesGo", "Ends here. . ", "Ends here" },
    FileNameCase { "OnlyDotsLeaveAnUnderscore", "...", "_" },
    FileNameCase { "WindowsDeviceName", "con", "con_" },
    FileNameCase { "WindowsDeviceNameWithExtension", "NUL.backup", "NUL_.backup" },
    FileNameCase { "DeviceNameInsideALongerNameIsFine", "Console", "Console" }),
    test_support::ByLabel {});

TEST (PresetFileName, AVeryLongNameIsShortenedOnACharacterBoundary)
{
    // 64 four-byte characters: 256 bytes, more than a file name may hold.
    const auto name = juce::String::repeatedString (juce::String (juce::CharPointer_UTF8 ("\xf0\x9f\x8e\xb8")), PresetName::maximumLength);
    const auto fileName = PresetName::fileNameFor (name);

    // At most 50 of these characters fit in 200 bytes. A cut inside one would give a name that is
    // no prefix of the original; the last check is needed because an empty string is a prefix too.
    EXPECT_LE (fileName.getNumBytesAsUTF8(), 200u);
    EXPECT_TRUE (name.startsWith (fileName));
    EXPECT_TRUE (fileName.isNotEmpty());
}

} // namespace
