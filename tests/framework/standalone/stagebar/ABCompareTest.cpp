/*
 * Checks switching between two settings, A and B, that share one processor and one undo history
 * object. Choosing the other side stores the current parameters, restores those of the other and
 * swaps the undo steps with them, so each side undoes only its own changes. The tests turn a
 * single gain, switch sides and read back the gain and the history.
 */
#include "framework/standalone/stagebar/ABCompare.h"
#include "framework/processor/ParameterIDs.h"
#include "tests/support/ParameterValues.h"
#include "tests/support/TestAmpProcessor.h"

#include <gtest/gtest.h>

namespace
{

namespace ids = amp_ui::ParameterIDs;
using amp_ui::ABCompare;

class ABCompareTest : public ::testing::Test
{
protected:
    float gain() { return processor.apvts.getRawParameterValue (ids::inputGain)->load(); }

    void turnGain (float value)
    {
        auto& parameter = *processor.apvts.getParameter (ids::inputGain);
        // Gain moves within a gesture because the history records gestures, not bare value
        // changes.
        parameter.beginChangeGesture();
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
        parameter.endChangeGesture();
    }

    test_support::TestAmpProcessor processor;
    amp_ui::ControlHistory history { processor };
    // Refers to the two members above, so it has to be declared after them.
    ABCompare compare { processor, history };
};

TEST_F (ABCompareTest, BStartsAsACopyOfAAndEachKeepsItsOwnSetting)
{
    turnGain (6.0f);
    compare.choose (ABCompare::b);
    EXPECT_EQ (compare.getActive(), ABCompare::b);
    EXPECT_FLOAT_EQ (gain(), 6.0f);

    turnGain (-3.0f);
    compare.choose (ABCompare::a);
    EXPECT_FLOAT_EQ (gain(), 6.0f);
    compare.choose (ABCompare::b);
    EXPECT_FLOAT_EQ (gain(), -3.0f);
    compare.choose (ABCompare::b);
    EXPECT_FLOAT_EQ (gain(), -3.0f) << "choosing the active setting changes nothing";
}

TEST_F (ABCompareTest, EachSettingUndoesItsOwnChanges)
{
    turnGain (6.0f);
    compare.choose (ABCompare::b);
    EXPECT_FALSE (history.canUndo()) << "B's history starts empty";

    turnGain (-3.0f);
    compare.choose (ABCompare::a);
    ASSERT_TRUE (history.canUndo());
    // A went from 0 to 6, so its undo gives 0. B began as a copy at 6 and went to -3, so its undo
    // gives 6.
    history.undo();
    EXPECT_FLOAT_EQ (gain(), 0.0f);

    compare.choose (ABCompare::b);
    history.undo();
    EXPECT_FLOAT_EQ (gain(), 6.0f);
}

TEST_F (ABCompareTest, CopyToOtherReplacesTheOtherSetting)
{
    compare.choose (ABCompare::b);
    turnGain (-9.0f);
    compare.choose (ABCompare::a);
    turnGain (12.0f);
    // Overwrites B's -9 with 12 and also clears B's steps, so no undo can lead back to the
    // replaced setting.
    compare.copyToOther();

    compare.choose (ABCompare::b);
    EXPECT_FLOAT_EQ (gain(), 12.0f);
    EXPECT_FALSE (history.canUndo());
}

} // namespace
