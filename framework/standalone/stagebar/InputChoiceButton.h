#pragma once

#include "framework/standalone/input/InputSelection.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace amp_ui
{

/** The stage bar's input choice: shows what plays ("In 1") and opens the menu of the choices
    the device allows; disabled, with the reason, while there is no input to choose. */
class InputChoiceButton : public juce::TextButton
{
public:
    /** The selection is not owned and may be null: then the button stays hidden. */
    explicit InputChoiceButton (InputSelection* selection);

    /** Follows the device and the choice; cheap when nothing changed. */
    void refresh();

    /** The menu a click opens, built for the device as it is now. */
    juce::PopupMenu makeMenu();

private:
    InputSelection* selection;
};

} // namespace amp_ui
