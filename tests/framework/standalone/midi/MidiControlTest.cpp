/*
 * Checks the path from an incoming MIDI message to a parameter, a new binding or a program change.
 * Messages enter the relay, wait for the message loop and then reach the control, which either
 * learns from them or applies its bindings. Learning needs a fixed order: start, move a control,
 * then send a controller. Bindings are shared through the settings, so a second control built on
 * the same set shows what was stored.
 */
#include "framework/standalone/StandaloneSettingsKeys.h"
#include "framework/standalone/midi/MidiControl.h"
#include "framework/standalone/midi/MidiInputRelay.h"
#include "framework/standalone/stagebar/ParameterSnapshot.h"
#include "framework/processor/ParameterIDs.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ParameterValues.h"
#include "tests/support/TestAmpProcessor.h"

#include <gtest/gtest.h>

namespace
{

namespace ids = amp_ui::ParameterIDs;
using amp_ui::MidiControl;

/** MIDI arrives as from an input device: through the relay, then the message loop. */
class MidiControlTest : public ::testing::Test
{
protected:
    void send (const juce::MidiMessage& message)
    {
        // The relay only queues the message; without the dispatch after it, the control would not
        // have seen it when the test looks.
        relay.handleIncomingMidiMessage (nullptr, message);
        test_support::dispatchPendingMessages();
    }

    void controller (int channel, int number, int value) { send (juce::MidiMessage::controllerEvent (channel, number, value)); }

    float value (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); }

    void touch (const char* id, float plainValue)
    {
        auto& parameter = *processor.apvts.getParameter (id);
        parameter.beginChangeGesture();
        // The setter takes a value from 0 to 1, so the plain value is converted first.
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
        parameter.endChangeGesture();
    }

    test_support::TestAmpProcessor processor;
    juce::PropertySet settings;
    MidiControl control { processor, &settings };
    // Declared last because its callback uses the control, which in turn uses the processor and
    // the settings. Destruction runs the other way, so the relay goes first.
    amp_ui::MidiInputRelay relay { [this] (const juce::MidiMessage& m) { control.handle (m); } };
};

TEST_F (MidiControlTest, LearnsTheControlMovedThenTheControllerSent)
{
    control.startLearning();
    // With no control moved yet there is nothing to bind to: learning goes on and the parameter
    // stays put.
    controller (1, 20, 127);
    EXPECT_TRUE (control.isLearning()) << "a controller before any control is not learned";
    EXPECT_FLOAT_EQ (value (ids::outputLevel), 0.0f);

    touch (ids::inputGain, 2.0f);
    touch (ids::outputLevel, 1.0f);
    ASSERT_NE (control.getLearnTarget(), nullptr);
    EXPECT_EQ (control.getLearnTarget()->getParameterID(), ids::outputLevel) << "the last control moved";

    // This message is used up by the binding. If it were applied too, a value of 5 would pull the
    // level far below 1.
    controller (3, 21, 5);
    EXPECT_FALSE (control.isLearning());
    EXPECT_FLOAT_EQ (value (ids::outputLevel), 1.0f) << "the learning controller moves nothing";

    controller (3, 21, 127);
    EXPECT_FLOAT_EQ (value (ids::outputLevel), 24.0f);
    // On channel 3 this would send the level to its minimum; on channel 4 nothing is bound.
    controller (4, 21, 0);
    EXPECT_FLOAT_EQ (value (ids::outputLevel), 24.0f) << "the binding is for its own channel";
}

TEST_F (MidiControlTest, BankSelectAndModeMessagesAreNotLearned)
{
    control.startLearning();
    touch (ids::cabBypass, 1.0f);
    // A target is already chosen here, so only the controller numbers keep these from being bound:
    // bank select twice, then a mode message.
    controller (1, 0, 1);
    controller (1, 32, 0);
    controller (1, 123, 0);
    EXPECT_TRUE (control.isLearning());
    EXPECT_TRUE (control.getBindings().all().empty());
}

TEST_F (MidiControlTest, FootSwitchTogglesALearnedSwitch)
{
    control.startLearning();
    // Moves the switch on and off again, which makes it the learn target yet leaves it at 0.
    touch (ids::cabBypass, 1.0f);
    touch (ids::cabBypass, 0.0f);
    controller (1, 80, 127);

    // The press above was only learned. This is the first to toggle, from 0 to 1; the release is
    // ignored and the next press goes back to 0.
    controller (1, 80, 127);
    EXPECT_FLOAT_EQ (value (ids::cabBypass), 1.0f);
    controller (1, 80, 0);
    EXPECT_FLOAT_EQ (value (ids::cabBypass), 1.0f);
    controller (1, 80, 127);
    EXPECT_FLOAT_EQ (value (ids::cabBypass), 0.0f);
}

TEST_F (MidiControlTest, ProgramChangesReachTheirHandlerInOrder)
{
    std::vector<int> programs;
    control.onProgramChange = [&] (int program) { programs.push_back (program); };

    // Sent straight to the relay so that all four wait together before one dispatch. The note is
    // left out, and programs arrive from any of the channels used, numbered from zero.
    relay.handleIncomingMidiMessage (nullptr, juce::MidiMessage::programChange (1, 3));
    relay.handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOn (1, 60, 0.5f));
    relay.handleIncomingMidiMessage (nullptr, juce::MidiMessage::programChange (16, 0));
    relay.handleIncomingMidiMessage (nullptr, juce::MidiMessage::programChange (2, 127));
    test_support::dispatchPendingMessages();

    EXPECT_EQ (programs, (std::vector<int> { 3, 0, 127 }));
}

TEST_F (MidiControlTest, BindingsLiveInTheSettingsAndCanBeForgotten)
{
    control.startLearning();
    touch (ids::postLpf, 5000.0f);
    controller (1, 74, 0);
    control.startLearning();
    touch (ids::inputGain, 1.0f);
    controller (1, 7, 0);

    // Nothing is saved by hand: learning has already written both bindings to the settings that
    // this new control reads.
    MidiControl restarted (processor, &settings);
    ASSERT_EQ (restarted.getBindings().all().size(), 2u);
    EXPECT_EQ (restarted.getBindings().find (1, 74)->parameterID, ids::postLpf);

    restarted.forget (*restarted.getBindings().find (1, 74));
    // A fresh control reads the settings again, which shows that forgetting was stored and not
    // just done in memory.
    EXPECT_EQ (MidiControl (processor, &settings).getBindings().all().size(), 1u);

    restarted.forgetAll();
    EXPECT_TRUE (MidiControl (processor, &settings).getBindings().all().empty());
}

TEST_F (MidiControlTest, StoppingLearningBindsNothing)
{
    control.startLearning();
    touch (ids::outputLevel, 3.0f);
    // The target chosen by the touch is dropped too, so the next controller is neither bound nor
    // applied.
    control.stopLearning();
    controller (1, 22, 100);
    EXPECT_TRUE (control.getBindings().all().empty());
    EXPECT_FLOAT_EQ (value (ids::outputLevel), 3.0f);
}

TEST_F (MidiControlTest, ABindingToAParameterThisProcessorLacksMovesNothing)
{
    // Has to be in place before the control below is built, since it loads its bindings on
    // construction.
    settings.setValue (amp_ui::StandaloneSettingsKeys::midiBindings, juce::parseXML (R"(<MIDIBINDINGS><BINDING channel="1" controller="9" parameter="gone"/></MIDIBINDINGS>)").get());
    MidiControl fromOlderSettings (processor, &settings);
    // The fixture's relay feeds the fixture's control, so this one needs its own.
    amp_ui::MidiInputRelay olderRelay ([&] (const juce::MidiMessage& m) { fromOlderSettings.handle (m); });

    const auto before = amp_ui::ParameterSnapshot::of (processor);
    olderRelay.handleIncomingMidiMessage (nullptr, juce::MidiMessage::controllerEvent (1, 9, 100));
    test_support::dispatchPendingMessages();
    EXPECT_TRUE (amp_ui::ParameterSnapshot::of (processor).matches (before));
    // The binding itself is kept; it just resolves to no parameter.
    EXPECT_EQ (fromOlderSettings.parameterFor (fromOlderSettings.getBindings().all()[0]), nullptr);
}

} // namespace
