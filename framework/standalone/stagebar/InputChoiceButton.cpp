/*
 * Keeps the button's text, enabled state and tooltip in step with the device's inputs, and builds
 * a new menu for each click. Both the text and the ticked menu item come from passing the stored
 * choice through InputChoice::playable with the current input count, so the two agree even when
 * the device has changed since the choice was made.
 */
#include "framework/standalone/stagebar/InputChoiceButton.h"

namespace amp_ui
{

InputChoiceButton::InputChoiceButton (InputSelection* selectionToUse)
    : selection (selectionToUse)
{
    setWantsKeyboardFocus (false);
    setVisible (selection != nullptr);
    onClick = [this] { makeMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this)); };
    refresh();
}

void InputChoiceButton::refresh()
{
    if (selection == nullptr)
        return;

    const auto inputs = selection->numDeviceInputs();
    const auto shown = inputs > 0 ? InputChoice::shortText (InputChoice::playable (selection->getChosen(), inputs))
                                 : juce::String ("No in");

    // The tooltip needs no test of its own, because it depends on the same condition as the
    // enabled state.
    if (shown == getButtonText() && isEnabled() == (inputs > 0))
        return;

    setButtonText (shown);
    setEnabled (inputs > 0);
    setTooltip (inputs > 0 ? "Input: one input plays on both outputs, or two as a stereo pair"
                           : InputChoice::noInputReason());
}

juce::PopupMenu InputChoiceButton::makeMenu()
{
    juce::PopupMenu menu;
    if (selection == nullptr)
        return menu;

    const auto inputs = selection->numDeviceInputs();
    const auto playing = InputChoice::playable (selection->getChosen(), inputs);

    // Each item captures its source by value, since the menu is answered after this loop has
    // ended.
    for (auto source : InputChoice::offered (inputs))
        menu.addItem (InputChoice::menuText (source), true, source == playing, [this, source]
        {
            selection->choose (source);
            refresh();
        });

    if (inputs == 0)
        menu.addItem (InputChoice::noInputReason(), false, false, nullptr);

    return menu;
}

} // namespace amp_ui
