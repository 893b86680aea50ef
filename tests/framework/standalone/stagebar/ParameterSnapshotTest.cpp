/*
 * Captures a processor's parameters, moves some of them and applies the capture again, checking
 * the restored values and which parameters announce a change on the way back.
 */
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

TEST (ParameterSnapshot, AppliesOnlyWhatDiffersSoUnchangedControlsHearNothing)
{
    test_support::TestAmpProcessor processor;
    const auto defaults = ParameterSnapshot::of (processor);
    test_support::setPlainValue (processor, ids::postLpf, 4000.0f);

    // Records the index in every parameter callback, so a control that was set again to the value
    // it already had would show up as an extra entry if it notified.
    struct ChangeCounter : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changed.push_back (index); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        std::vector<int> changed;
    } counter;

    // Added after the filter was moved, so that the list holds the changes made by applyTo and not
    // the one that set up the test.
    processor.addListener (&counter);
    defaults.applyTo (processor);
    // The counter is destroyed before the processor, so it must be unregistered while both exist.
    processor.removeListener (&counter);

    const auto lpfIndex = processor.apvts.getParameter (ids::postLpf)->getParameterIndex();
    EXPECT_EQ (counter.changed, std::vector<int> { lpfIndex });
}

} // namespace
