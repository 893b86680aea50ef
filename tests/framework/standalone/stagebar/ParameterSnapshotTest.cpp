#include "framework/standalone/stagebar/ParameterSnapshot.h"
#include "framework/processor/ParameterIDs.h"
#include "tests/support/ParameterValues.h"
#include "tests/support/TestAmpProcessor.h"

#include <gtest/gtest.h>

namespace
{

namespace ids = amp_ui::ParameterIDs;
using amp_ui::ParameterSnapshot;

TEST (ParameterSnapshot, RestoresEveryControlItHolds)
{
    test_support::TestAmpProcessor processor;
    const auto defaults = ParameterSnapshot::of (processor);
    test_support::setPlainValue (processor, ids::postLpf, 4000.0f);
    test_support::setPlainValue (processor, ids::osFactor, 2.0f);
    EXPECT_FALSE (ParameterSnapshot::of (processor).matches (defaults));

    defaults.applyTo (processor);
    EXPECT_TRUE (ParameterSnapshot::of (processor).matches (defaults));
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue (ids::osFactor)->load(), 1.0f);
}

TEST (ParameterSnapshot, ReadsAStateTreeAndKeepsPresentValuesItDoesNotName)
{
    test_support::TestAmpProcessor processor;
    test_support::setPlainValue (processor, ids::inputGain, 5.0f);

    juce::ValueTree tree ("QUELLORN_STATE");
    tree.appendChild (juce::ValueTree ("PARAM", { { "id", ids::postHpf }, { "value", 150.0 } }), nullptr);
    tree.appendChild (juce::ValueTree ("PARAM", { { "id", "no_such_parameter" }, { "value", 1.0 } }), nullptr);

    ParameterSnapshot::fromStateTree (tree, processor).applyTo (processor);
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue (ids::postHpf)->load(), 150.0f);
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue (ids::inputGain)->load(), 5.0f);
}

} // namespace
