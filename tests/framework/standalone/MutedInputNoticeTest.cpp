/*
 * Drives the notice through the juce::Value it watches and through its child components. Unmuting
 * must hide it and report one visibility change, and its button must call the function given at
 * construction.
 */
#include "framework/standalone/MutedInputNotice.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{

TEST (MutedInputNotice, ShowsWhileTheInputIsMutedAndOffersTheSettings)
{
    juce::Value muted (true);
    int settingsShown = 0, visibilityChanges = 0;
    amp_ui::MutedInputNotice notice (muted, [&] { ++settingsShown; });
    notice.onVisibilityChange = [&] { ++visibilityChanges; };
    notice.setSize (940, amp_ui::MutedInputNotice::height);

    EXPECT_TRUE (notice.isVisible());
    // juce::Value notifies its listeners asynchronously, so the notice hears of the change once
    // the pending messages are dispatched.
    muted = false;
    test_support::dispatchPendingMessages();
    EXPECT_FALSE (notice.isVisible());
    EXPECT_EQ (visibilityChanges, 1);

    auto* label = dynamic_cast<juce::Label*> (notice.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getText(), "Audio input is muted to avoid feedback loop");

    auto* button = dynamic_cast<juce::TextButton*> (notice.getChildComponent (1));
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getButtonText(), "Settings...");
    // With a width of 940 the button ends at 865 + 70 = 935, leaving 5 pixels to the right edge.
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (865, 5, 70, 20)) << "where JUCE's own notice has it";
    button->onClick();
    EXPECT_EQ (settingsShown, 1);
}

} // namespace
