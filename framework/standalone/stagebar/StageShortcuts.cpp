/*
 * Maps a key press to an action and changes nothing itself; the caller carries it out.
 */
#include "framework/standalone/stagebar/StageShortcuts.h"

namespace amp_ui
{

StageShortcuts::Action StageShortcuts::actionFor (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();
    const auto letter = juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) key.getKeyCode());

    if (key == juce::KeyPress::escapeKey)
        return Action::closeTuner;

    // Windows reports AltGr as Ctrl and Alt together, so characters typed with it are not taken as
    // shortcuts.
    if (! modifiers.isCommandDown() || modifiers.isAltDown())
        return Action::none;

    if (letter == 'z')
        return modifiers.isShiftDown() ? Action::redo : Action::undo;

    if (letter == 'y' && ! modifiers.isShiftDown())
        return Action::redo;

    return Action::none;
}

} // namespace amp_ui
