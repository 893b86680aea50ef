#include "framework/standalone/stagebar/StageContent.h"
#include "framework/processor/ParameterIDs.h"
#include "tests/support/EditorProbe.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TestAmpProcessor.h"
#include "tests/support/TestPresets.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

namespace ids = amp_ui::ParameterIDs;
using amp_ui::StageContent;

/** An editor of the product's size with one knob on the output level. */
class KnobEditor : public juce::AudioProcessorEditor
{
public:
    explicit KnobEditor (amp_ui::AmpPluginProcessorBase& ampProcessor)
        : juce::AudioProcessorEditor (ampProcessor), attachment (ampProcessor.apvts, ids::outputLevel, knob)
    {
        addAndMakeVisible (knob);
        knob.setBounds (20, 20, 100, 100);
        setSize (940, 560);
    }

    juce::Slider knob;
    juce::AudioProcessorValueTreeState::SliderAttachment attachment;
};

class ProcessorWithEditor : public test_support::TestAmpProcessor
{
public:
    juce::AudioProcessorEditor* createEditor() override { return new KnobEditor (*this); }
};

class StageContentTest : public ::testing::Test
{
protected:
    StageContentTest()
    {
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        content = std::make_unique<StageContent> (StageContent::Services { processor, presets.makeLibrary(), tap, &settings, muteInput,
                                                                           [this] { ++settingsShown; }, nullptr, nullptr });
    }

    ~StageContentTest() override { content.reset(); }

    template <typename Child>
    Child& child()
    {
        for (auto* component : content->getChildren())
            if (auto* found = dynamic_cast<Child*> (component))
                return *found;
        throw std::logic_error ("no such child");
    }

    juce::Component& bar() { return child<amp_ui::StageBar>(); }
    KnobEditor& editor() { return child<KnobEditor>(); }

    /** A button of the bar, its preset section's included. */
    juce::TextButton* button (const juce::String& text)
    {
        if (auto* found = test_support::EditorProbe (bar()).button (text))
            return found;
        return test_support::EditorProbe (*bar().getChildComponent (0)).button (text);
    }

    void click (const juce::String& buttonText)
    {
        auto* found = button (buttonText);
        ASSERT_NE (found, nullptr) << buttonText;
        found->triggerClick();
        test_support::dispatchPendingMessages();
    }

    void turnKnob (double value)
    {
        juce::Slider::ScopedDragNotification drag (editor().knob);
        editor().knob.setValue (value, juce::sendNotificationSync);
    }

    void midi (const juce::MidiMessage& message)
    {
        content->getMidiInput().handleIncomingMidiMessage (nullptr, message);
        test_support::dispatchPendingMessages();
    }

    float value (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); }

    ProcessorWithEditor processor;
    test_support::TestPresets presets;
    amp_ui::LiveAudioTap tap;
    juce::PropertySet settings;
    juce::Value muteInput { true };
    int settingsShown = 0;
    std::unique_ptr<StageContent> content;
};

TEST_F (StageContentTest, TheBarSitsBetweenTheMutedInputNoticeAndTheUnchangedEditor)
{
    EXPECT_EQ (content->getBounds(), juce::Rectangle<int> (0, 0, 940, 30 + 60 + 560));
    EXPECT_EQ (child<amp_ui::MutedInputNotice>().getBounds(), juce::Rectangle<int> (0, 0, 940, 30));
    EXPECT_EQ (bar().getBounds(), juce::Rectangle<int> (0, 30, 940, 60));
    EXPECT_EQ (editor().getBounds(), juce::Rectangle<int> (0, 90, 940, 560));

    test_support::EditorProbe (child<amp_ui::MutedInputNotice>()).button ("Settings...")->triggerClick();
    test_support::dispatchPendingMessages();
    EXPECT_EQ (settingsShown, 1);

    muteInput = false;
    test_support::dispatchPendingMessages();
    EXPECT_EQ (content->getHeight(), 60 + 560);
    EXPECT_EQ (bar().getY(), 0);
    EXPECT_EQ (editor().getBounds(), juce::Rectangle<int> (0, 60, 940, 560));
}

TEST_F (StageContentTest, CtrlZUndoesAControlGestureAndCtrlShiftZRedoesIt)
{
    turnKnob (6.0);
    EXPECT_TRUE (content->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_FLOAT_EQ (value (ids::outputLevel), 0.0f);
    EXPECT_DOUBLE_EQ (editor().knob.getValue(), 0.0);

    EXPECT_TRUE (content->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FLOAT_EQ (value (ids::outputLevel), 6.0f);

    click ("UNDO");
    EXPECT_FLOAT_EQ (value (ids::outputLevel), 0.0f);
    EXPECT_FALSE (content->keyPressed (juce::KeyPress ('q', juce::ModifierKeys::commandModifier, 0)));
}

TEST_F (StageContentTest, PresetAndCompareButtonsDriveTheirSettings)
{
    auto* selector = dynamic_cast<amp_ui::PresetSelector*> (bar().getChildComponent (0));
    ASSERT_NE (selector, nullptr);
    EXPECT_EQ (selector->getShownName(), "No preset");

    click (">");
    click (">");
    EXPECT_EQ (selector->getShownName(), "Crunch");
    click ("<");
    EXPECT_EQ (selector->getShownName(), "Clean");
    EXPECT_FLOAT_EQ (value (ids::inputGain), 1.0f);

    click ("B");
    turnKnob (-6.0);
    click ("A");
    EXPECT_FLOAT_EQ (value (ids::outputLevel), 0.0f);
    EXPECT_TRUE (button ("A")->getToggleState());
    click ("B");
    EXPECT_FLOAT_EQ (value (ids::outputLevel), -6.0f);
    EXPECT_NE (button ("B>A"), nullptr);
}

TEST_F (StageContentTest, TheTunerCoversTheEditorMutesTheOutputAndEscapeClosesIt)
{
    auto& tuner = child<amp_ui::TunerPanel>();
    click ("TUNER");
    EXPECT_TRUE (tuner.isOpen());
    EXPECT_EQ (tuner.getBounds(), editor().getBounds());
    EXPECT_TRUE (tap.outputMute.isMuted());
    EXPECT_TRUE (button ("TUNER")->getToggleState());

    EXPECT_TRUE (content->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (tuner.isOpen());
    EXPECT_FALSE (tap.outputMute.isMuted());
    EXPECT_FALSE (button ("TUNER")->getToggleState());
    EXPECT_FALSE (content->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))) << "nothing left to close";
}

TEST_F (StageContentTest, AProgramChangeChoosesThePresetOfItsNumber)
{
    midi (juce::MidiMessage::programChange (1, 1));
    EXPECT_FLOAT_EQ (value (ids::inputGain), 2.0f);

    auto* selector = dynamic_cast<amp_ui::PresetSelector*> (bar().getChildComponent (0));
    ASSERT_NE (selector, nullptr);
    EXPECT_EQ (selector->getShownName(), "Crunch");

    midi (juce::MidiMessage::programChange (1, 9));
    EXPECT_EQ (selector->getShownName(), "Crunch") << "a program beyond the list changes nothing";
    EXPECT_FLOAT_EQ (value (ids::inputGain), 2.0f);
}

TEST_F (StageContentTest, MidiLearnBindsTheControlMovedToTheControllerSent)
{
    click ("MIDI LEARN");
    EXPECT_NE (button ("MOVE A CONTROL"), nullptr);

    turnKnob (3.0);
    EXPECT_NE (button ("CC: OUTPUT"), nullptr);

    midi (juce::MidiMessage::controllerEvent (2, 7, 64));
    EXPECT_NE (button ("MIDI LEARN"), nullptr);

    midi (juce::MidiMessage::controllerEvent (2, 7, 127));
    EXPECT_FLOAT_EQ (value (ids::outputLevel), 24.0f);
    EXPECT_DOUBLE_EQ (editor().knob.getValue(), 24.0) << "the editor's knob follows";
}

TEST_F (StageContentTest, MidiLearnWithNoMidiInputEnabledSaysSoInsteadOfWaiting)
{
    juce::AudioDeviceManager devices;
    content.reset();
    content = std::make_unique<StageContent> (StageContent::Services { processor, presets.makeLibrary(), tap, &settings, muteInput,
                                                                       nullptr, &devices, nullptr });
    click ("MIDI LEARN");
    EXPECT_EQ (button ("MOVE A CONTROL"), nullptr) << "not learning";

    auto& hint = child<juce::BubbleMessageComponent>();
    EXPECT_TRUE (hint.isVisible());
    EXPECT_EQ (juce::String (amp_ui::StageBar::noMidiInputHint), "No MIDI input is enabled: Options > Audio/MIDI Settings");
    content.reset();
}

TEST_F (StageContentTest, TheMetersShowThePeaksTheTapSaw)
{
    const std::vector<float> loud (256, 1.5f);
    const float* channels[] { loud.data() };
    tap.captureInput (channels, 1, 256);

    auto& inputMeter = *dynamic_cast<amp_ui::LevelMeter*> (bar().getChildComponent (bar().getNumChildComponents() - 2));
    ASSERT_TRUE (test_support::dispatchMessagesUntil ([&] { return inputMeter.getBallistics().isClipped(); }));
    EXPECT_NEAR (inputMeter.getBallistics().getLevelDb(), 3.52f, 0.3f);
}

} // namespace
