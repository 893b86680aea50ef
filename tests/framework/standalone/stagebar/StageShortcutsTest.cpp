/*
 * Checks the mapping from key presses to stage bar actions as a table, with one test for each row.
 */
#include "framework/standalone/stagebar/StageShortcuts.h"
#include "tests/support/LabelledCases.h"

#include <gtest/gtest.h>

namespace
{

using Action = amp_ui::StageShortcuts::Action;

// One row: the key pressed, the action expected, and a label that says what the row shows.
struct KeyCase
{
    const char* label;
    juce::KeyPress key;
    Action action;
};

class StageShortcutKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P (StageShortcutKeys, MapToTheirAction)
{
    EXPECT_EQ (amp_ui::StageShortcuts::actionFor (GetParam().key), GetParam().action);
}

const auto command = juce::ModifierKeys::commandModifier;
const auto shift = juce::ModifierKeys::shiftModifier;
const auto alt = juce::ModifierKeys::altModifier;

// The rows come in contrasts. Z is accepted in either case with the command key, and shift turns
// undo into redo. The modifiers must match exactly: Ctrl+Y redoes, but adding shift gives nothing,
// as does adding alt to Ctrl+Z. Keys without a shortcut give Action::none.
INSTANTIATE_TEST_SUITE_P (
    Keys, StageShortcutKeys,
    ::testing::Values (
        KeyCase { "CtrlZUndoes", juce::KeyPress ('z', command, 0), Action::undo },
        KeyCase { "CtrlCapitalZUndoes", juce::KeyPress ('Z', command, 0), Action::undo },
        KeyCase { "CtrlShiftZRedoes", juce::KeyPress ('Z', command | shift, 0), Action::redo },
        KeyCase { "CtrlYRedoes", juce::KeyPress ('y', command, 0), Action::redo },
        KeyCase { "EscapeClosesTheTuner", juce::KeyPress (juce::KeyPress::escapeKey), Action::closeTuner },
        KeyCase { "ZAloneIsNothing", juce::KeyPress ('z'), Action::none },
        KeyCase { "CtrlAltZIsNothing", juce::KeyPress ('z', command | alt, 0), Action::none },
        KeyCase { "CtrlShiftYIsNothing", juce::KeyPress ('y', command | shift, 0), Action::none },
        KeyCase { "CtrlXIsNothing", juce::KeyPress ('x', command, 0), Action::none }),
    test_support::ByLabel());

} // namespace
