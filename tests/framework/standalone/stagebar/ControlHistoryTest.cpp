/*
 * Checks the undo and redo history that listens to a processor's parameters. A step is recorded
 * when a gesture ends at another value than it began with, or when two differing snapshots are
 * handed over. Undo and redo then move the parameters without being recorded themselves. The tests
 * make gestures directly or through JUCE's slider and combo box attachments, walk the history and
 * compare plain values.
 */
#include "framework/standalone/stagebar/ControlHistory.h"
#include "framework/processor/ParameterIDs.h"
#include "tests/support/ParameterValues.h"
#include "tests/support/TestAmpProcessor.h"

#include <gtest/gtest.h>

namespace
{

namespace ids = amp_ui::ParameterIDs;
using amp_ui::ControlHistory;

float plainValue (amp_ui::AmpPluginProcessorBase& processor, const char* id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

/** One gesture as the editor's attachments make it: begin, any number of values, end. */
void gesture (amp_ui::AmpPluginProcessorBase& processor, const char* id, std::initializer_list<float> plainValues)
{
    auto& parameter = *processor.apvts.getParameter (id);
    parameter.beginChangeGesture();
    for (auto value : plainValues)
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
    parameter.endChangeGesture();
}

class ControlHistoryTest : public ::testing::Test
{
protected:
    test_support::TestAmpProcessor processor;
    ControlHistory history { processor };
};

TEST_F (ControlHistoryTest, UndoesAndRedoesOneStepPerGesture)
{
    // The values in between are not steps of their own: one undo goes from 3 straight back to 0.
    gesture (processor, ids::outputLevel, { 1.0f, 2.0f, 3.0f });
    gesture (processor, ids::postLpf, { 9000.0f });
    ASSERT_TRUE (history.canUndo());
    EXPECT_FALSE (history.canRedo());

    history.undo();
    // The filter's value before the gesture, which here is its default.
    EXPECT_FLOAT_EQ (plainValue (processor, ids::postLpf), 12000.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, ids::outputLevel), 3.0f) << "a whole drag is one step";

    history.undo();
    EXPECT_FLOAT_EQ (plainValue (processor, ids::outputLevel), 0.0f);
    EXPECT_FALSE (history.canUndo());

    history.redo();
    history.redo();
    EXPECT_FLOAT_EQ (plainValue (processor, ids::outputLevel), 3.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, ids::postLpf), 9000.0f);
    EXPECT_FALSE (history.canRedo());
}

TEST_F (ControlHistoryTest, ANewGestureAfterUndoDropsWhatCouldBeRedone)
{
    gesture (processor, ids::inputGain, { 6.0f });
    history.undo();
    ASSERT_TRUE (history.canRedo());

    // A new step after an undo starts another branch, so the undone one can no longer be reached.
    gesture (processor, ids::inputGain, { -6.0f });
    EXPECT_FALSE (history.canRedo());
    history.undo();
    EXPECT_FLOAT_EQ (plainValue (processor, ids::inputGain), 0.0f);
}

TEST_F (ControlHistoryTest, RecordsNothingForGesturesThatEndWhereTheyStartedOrChangesOutsideGestures)
{
    // Passes through 4 but ends at 0, where it began, so there is nothing to undo.
    gesture (processor, ids::outputLevel, { 4.0f, 0.0f });
    // A change with no gesture around it, as from automation or a preset, leaves no step.
    test_support::setPlainValue (processor, ids::outputLevel, 5.0f);
    EXPECT_FALSE (history.canUndo());
}

TEST_F (ControlHistoryTest, UndoItselfIsNotRecorded)
{
    // Were undo recorded as a step, the history would still offer one after the last undo.
    gesture (processor, ids::cabBypass, { 1.0f });
    history.undo();
    history.redo();
    history.undo();
    EXPECT_FLOAT_EQ (plainValue (processor, ids::cabBypass), 0.0f);
    EXPECT_FALSE (history.canUndo());
    EXPECT_TRUE (history.canRedo());
}

TEST_F (ControlHistoryTest, EditorControlsMakeOneStepPerDragOrChoice)
{
    juce::Slider slider;
    juce::AudioProcessorValueTreeState::SliderAttachment sliderAttachment (processor.apvts, ids::postHpf, slider);
    juce::ComboBox box;
    // Item IDs count from 1 and the parameter's choices from 0, so ID 3 is choice 2, "8x".
    box.addItemList ({ "2x", "4x", "8x" }, 1);
    juce::AudioProcessorValueTreeState::ComboBoxAttachment boxAttachment (processor.apvts, ids::osFactor, box);

    {
        // Sends drag start and end around both values, which the attachment turns into one
        // gesture. Without it each value would be a gesture and a step of its own.
        juce::Slider::ScopedDragNotification drag (slider);
        slider.setValue (100.0, juce::sendNotificationSync);
        slider.setValue (150.0, juce::sendNotificationSync);
    }
    // A combo box has no drag; its attachment wraps each selection in a complete gesture.
    box.setSelectedId (3, juce::sendNotificationSync);

    history.undo();
    EXPECT_FLOAT_EQ (plainValue (processor, ids::osFactor), 1.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, ids::postHpf), 150.0f);
    history.undo();
    EXPECT_FLOAT_EQ (plainValue (processor, ids::postHpf), 80.0f);
    EXPECT_DOUBLE_EQ (slider.getValue(), 80.0) << "the control follows";
}

TEST_F (ControlHistoryTest, ASnapshotChangeIsOneStepOverEveryControlItMoved)
{
    const auto before = amp_ui::ParameterSnapshot::of (processor);
    test_support::setPlainValue (processor, ids::inputGain, 3.0f);
    test_support::setPlainValue (processor, ids::postLpf, 5000.0f);
    // The two changes above were made outside gestures, so this call alone turns them into a step,
    // and one undo takes back both.
    history.recordChange (before, amp_ui::ParameterSnapshot::of (processor));

    history.undo();
    EXPECT_FLOAT_EQ (plainValue (processor, ids::inputGain), 0.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, ids::postLpf), 12000.0f);

    // The undo above left a redo, which a new step would have dropped. That it is still there
    // shows nothing was recorded.
    history.recordChange (before, before);
    EXPECT_TRUE (history.canRedo()) << "an unchanged snapshot records nothing";
}

TEST_F (ControlHistoryTest, KeepsTheLatestStepsUpToItsLimitAndTellsWhenAvailabilityChanges)
{
    int notifications = 0;
    history.onChange = [&] { ++notifications; };

    // Values alternate between 1 and 2, so each gesture ends at a new value and counts as a step:
    // the first goes from 0 to 1, the next from 1 to 2.
    for (size_t i = 0; i < ControlHistory::maximumSteps + 5; ++i)
        gesture (processor, ids::outputLevel, { (float) (i % 2) + 1.0f });
    // Gestures beyond the limit notify too, although the number of steps no longer grows.
    EXPECT_EQ (notifications, (int) ControlHistory::maximumSteps + 5);

    int undone = 0;
    while (history.canUndo())
    {
        history.undo();
        ++undone;
    }
    EXPECT_EQ (undone, (int) ControlHistory::maximumSteps);
    // The first five gestures, i = 0 to 4, lost their steps. The last of them set 4 % 2 + 1 = 1,
    // so undo stops there and not at the default of 0.
    EXPECT_FLOAT_EQ (plainValue (processor, ids::outputLevel), 1.0f) << "the oldest steps were dropped";
}

} // namespace
