#include "framework/presets/UserPresetFolder.h"

#include "tests/support/LabelledCases.h"

#include <gtest/gtest.h>

// The freedesktop rule for the per-user data folder, with Unix paths: only the Linux build keeps
// its presets there.
namespace
{
using amp_ui::UserPresetFolder;

struct XdgCase
{
    const char* label;
    juce::String variable;
    juce::String expected;  // relative to the home folder when it does not start with '/'
};

void PrintTo (const XdgCase& c, std::ostream* os) { *os << c.label; }

class XdgDataHome : public ::testing::TestWithParam<XdgCase> {};

TEST_P (XdgDataHome, FollowsTheBaseDirectoryRule)
{
    const juce::File home ("/home/player");
    const auto expected = juce::File::isAbsolutePath (GetParam().expected) ? juce::File (GetParam().expected)
                                                                            : home.getChildFile (GetParam().expected);

    EXPECT_EQ (UserPresetFolder::xdgDataHome (GetParam().variable, home), expected);
}

INSTANTIATE_TEST_SUITE_P (Values, XdgDataHome, ::testing::Values (
    XdgCase { "AbsolutePathIsTaken", "/data/player", "/data/player" },
    XdgCase { "UnsetGivesTheDefault", "", ".local/share" },
    XdgCase { "RelativePathIsIgnored", "data/player", ".local/share" }),
    test_support::ByLabel {});

} // namespace
