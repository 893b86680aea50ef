/*
 * Checks the stage bar button that shows the playing input and offers the others in a menu. A fake
 * selection stands in for the audio device: the button reads the input count and the chosen source
 * from it and writes a new choice back. Changes made to the fake behind the button's back are seen
 * after a refresh.
 */
#include "framework/standalone/stagebar/InputChoiceButton.h"

#include <gtest/gtest.h>

namespace
{

using amp_ui::InputSource;

// Its fields are open so that a test can change the device or the saved choice at will.
struct FakeSelection : amp_ui::InputSelection
{
    int numDeviceInputs() const override { return inputs; }
    InputSource getChosen() const override { return chosen; }
    void choose (InputSource source) override { chosen = source; }

    int inputs = 2;
    InputSource chosen = InputSource::input1;
};

/** The menu's items as "text" with a leading "* " when ticked and "- " when disabled. */
std::vector<juce::String> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<juce::String> items;
    // The iterator starts before the first item, so next() has to succeed before an item is read.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back ((item.isTicked ? "* " : "") + juce::String (item.isEnabled ? "" : "- ") + item.text);
    }
    return items;
}

TEST (InputChoiceButton, ShowsTheChoiceAndOffersAllThreeOnATwoInputDevice)
{
    FakeSelection selection;
    amp_ui::InputChoiceButton button (&selection);
    EXPECT_TRUE (button.isVisible());
    EXPECT_EQ (button.getButtonText(), "In 1");
    EXPECT_EQ (itemsOf (button.makeMenu()), (std::vector<juce::String> { "* Input 1", "Input 2", "Stereo (1+2)" }));

    juce::PopupMenu::MenuItemIterator it (button.makeMenu());
    it.next();
    it.next();
    it.getItem().action();
    EXPECT_EQ (selection.chosen, InputSource::input2);
    // Running the item's action also renews the text; the test makes no call to refresh.
    EXPECT_EQ (button.getButtonText(), "In 2");
}

TEST (InputChoiceButton, OffersOnlyInputOneOnAOneInputDevice)
{
    FakeSelection selection;
    // The saved choice stays stereo, but with one input it plays as input 1, and both the text and
    // the tick follow that.
    selection.chosen = InputSource::stereo;
    selection.inputs = 1;
    amp_ui::InputChoiceButton button (&selection);
    EXPECT_EQ (button.getButtonText(), "In 1") << "what plays, not what was saved";
    EXPECT_EQ (itemsOf (button.makeMenu()), std::vector<juce::String> { "* Input 1" });
}

TEST (InputChoiceButton, IsDisabledAndSaysWhyWithoutAnInputDevice)
{
    FakeSelection selection;
    amp_ui::InputChoiceButton button (&selection);
    // Taken away after the button was built, so it notices only on refresh.
    selection.inputs = 0;
    button.refresh();
    EXPECT_FALSE (button.isEnabled());
    EXPECT_EQ (button.getTooltip(), amp_ui::InputChoice::noInputReason());
    // The menu is not left empty: its one disabled item gives the same reason as the tooltip.
    EXPECT_EQ (itemsOf (button.makeMenu()), std::vector<juce::String> { "- " + amp_ui::InputChoice::noInputReason() });

    selection.inputs = 2;
    button.refresh();
    EXPECT_TRUE (button.isEnabled()) << "follows a device that comes back";
}

TEST (InputChoiceButton, StaysHiddenWhereNoChoiceIsOffered)
{
    // No selection at all hides the button, unlike a selection without inputs, which only disables
    // it.
    amp_ui::InputChoiceButton button (nullptr);
    EXPECT_FALSE (button.isVisible());
}

} // namespace
