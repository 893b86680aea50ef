#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace amp_ui
{

/** The application's keys: Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo (Cmd on a Mac), Escape
    closes the tuner. */
struct StageShortcuts
{
    enum class Action { none, undo, redo, closeTuner };

    static Action actionFor (const juce::KeyPress& key);
};

} // namespace amp_ui
