/*
 * Runs the whole standalone window content, with notice, stage bar, tuner and editor, against a
 * test processor and no audio device. Input arrives as a user or the hardware would give it:
 * button clicks, key presses, knob drags, MIDI messages and captured samples. Results are read
 * from the parameters, the audio tap, the button texts and the component bounds. Much of this
 * passes through the message loop, so helpers and tests dispatch messages before they check. One
 * fixture uses a one-knob editor for the general behaviour, the other the full amp editor for
 * cabinet files and zoom.
 */
#include "framework/standalone/stagebar/StageContent.h"
#include "framework/editor/AmpEditorBase.h"
#include "framework/processor/ParameterIDs.h"
#include "tests/support/EditorProbe.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TestAmpProcessor.h"
#include "tests/support/TestPresets.h"
#include "tests/support/TestWavFiles.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

namespace ids = amp_ui::ParameterIDs;
using amp_ui::StageContent;

/** The content's child of this type. */
template <typename Child>
Child& childOf (juce::Component& content)
{
    // Looks at direct children and takes the first match. The result is a reference, so a missing
    // child has to throw; there is no null to return.
    for (auto* component : content.getChildren())
        if (auto* found = dynamic_cast<Child*> (component))
            return *found;
    throw std::logic_error ("no such child");
}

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
    // Declared after the knob so that it is destroyed first and can still detach itself from a
    // living slider.
    juce::AudioProcessorValueTreeState::SliderAttachment attachment;
};

class ProcessorWithEditor : public test_support::TestAmpProcessor
{
public:
    // The caller takes ownership of the returned editor, as JUCE requires of createEditor().
    juce::AudioProcessorEditor* createEditor() override { return new KnobEditor (*this); }
};

class StageContentTest : public ::testing::Test
{
protected:
    StageContentTest()
    {
        // The processor is given its rate and block size before the content is built on it.
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        content = std::make_unique<StageContent> (StageContent::Services { processor, presets.makeLibrary(), tap, &settings, muteInput,
                                                                           [this] { ++settingsShown; }, nullptr, nullptr });
    }

    // Destroys the content, and with it the editor whose attachment refers to the processor's
    // parameters, before any other member goes.
    ~StageContentTest() override { content.reset(); }

    template <typename Child>
    Child& child() { return childOf<Child> (*content); }

    juce::Component& bar() { return child<amp_ui::StageBar>(); }
    KnobEditor& editor() { return child<KnobEditor>(); }

    /** A button of the bar, its preset section's included. */
    juce::TextButton* button (const juce::String& text)
    {
        if (auto* found = test_support::EditorProbe (bar()).button (text))
            return found;
        // The preset section is the bar's first child and has buttons of its own. The result is
        // null if neither place has the text, and some tests rely on that to show that a button is
        // absent.
        return test_support::EditorProbe (*bar().getChildComponent (0)).button (text);
    }

    void click (const juce::String& buttonText)
    {
        auto* found = button (buttonText);
        // A fatal assertion leaves this helper but not the calling test, which goes on to its next
        // line with the failure recorded.
        ASSERT_NE (found, nullptr) << buttonText;
        // triggerClick() only posts the click, so the button's handler runs in the dispatch that
        // follows.
        found->triggerClick();
        test_support::dispatchPendingMessages();
    }

    void turnKnob (double value)
    {
        // Its constructor and destructor send the drag's start and end, so the change reaches the
        // parameter as one complete gesture, which undo and MIDI learn can treat as a single move
        // of the control.
        juce::Slider::ScopedDragNotification drag (editor().knob);
        editor().knob.setValue (value, juce::sendNotificationSync);
    }

    void midi (const juce::MidiMessage& message)
    {
        // Enters where a MIDI device's callback would; the effect on the controls is seen once the
        // pending messages have been dispatched.
        content->getMidiInput().handleIncomingMidiMessage (nullptr, message);
        test_support::dispatchPendingMessages();
    }

    float value (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); }

    ProcessorWithEditor processor;
    test_support::TestPresets presets;
    amp_ui::LiveAudioTap tap;
    juce::PropertySet settings;
    // Starts as true, so the notice is visible in a new content and takes the top 30 pixels.
    juce::Value muteInput { true };
    int settingsShown = 0;
    std::unique_ptr<StageContent> content;
};

TEST_F (StageContentTest, TheBarSitsBetweenTheMutedInputNoticeAndTheUnchangedEditor)
{
    // Stacked from the top, the notice takes 30, the bar 60 and the editor 560, 650 pixels in all.
    EXPECT_EQ (content->getBounds(), juce::Rectangle<int> (0, 0, 940, 30 + 60 + 560));
    EXPECT_EQ (child<amp_ui::MutedInputNotice>().getBounds(), juce::Rectangle<int> (0, 0, 940, 30));
    EXPECT_EQ (bar().getBounds(), juce::Rectangle<int> (0, 30, 940, 60));
    EXPECT_EQ (editor().getBounds(), juce::Rectangle<int> (0, 90, 940, 560));

    test_support::EditorProbe (child<amp_ui::MutedInputNotice>()).button ("Settings...")->triggerClick();
    test_support::dispatchPendingMessages();
    EXPECT_EQ (settingsShown, 1);

    // A juce::Value tells its listeners asynchronously, so the layout changes only after the
    // dispatch. The bar then moves up to 0 and the height falls to 620.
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

    // The redo above put the gesture back on the undo side, so the button has a step to take from
    // 6 to 0 dB.
    click ("UNDO");
    EXPECT_FLOAT_EQ (value (ids::outputLevel), 0.0f);
    // A key that is no shortcut is reported as unused, which lets JUCE offer it to other
    // components.
    EXPECT_FALSE (content->keyPressed (juce::KeyPress ('q', juce::ModifierKeys::commandModifier, 0)));
}

TEST_F (StageContentTest, PresetAndCompareButtonsDriveTheirSettings)
{
    auto* selector = dynamic_cast<amp_ui::PresetSelector*> (bar().getChildComponent (0));
    ASSERT_NE (selector, nullptr);
    EXPECT_EQ (selector->getShownName(), "No preset");

    // With no preset chosen, the first click goes to Clean and the second to Crunch.
    click (">");
    click (">");
    EXPECT_EQ (selector->getShownName(), "Crunch");
    click ("<");
    EXPECT_EQ (selector->getShownName(), "Clean");
    EXPECT_FLOAT_EQ (value (ids::inputGain), 1.0f);

    // The knob is turned while B is active, so A must keep 0 dB and B must come back with -6 dB.
    click ("B");
    turnKnob (-6.0);
    click ("A");
    EXPECT_FLOAT_EQ (value (ids::outputLevel), 0.0f);
    EXPECT_TRUE (button ("A")->getToggleState());
    click ("B");
    EXPECT_FLOAT_EQ (value (ids::outputLevel), -6.0f);
    // The copy button's text names its direction, which starts from the active setting, here B.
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

    // Escape counts as used only when there is a tuner to close, so the same key returns false the
    // second time.
    EXPECT_TRUE (content->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (tuner.isOpen());
    EXPECT_FALSE (tap.outputMute.isMuted());
    EXPECT_FALSE (button ("TUNER")->getToggleState());
    EXPECT_FALSE (content->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))) << "nothing left to close";
}

TEST_F (StageContentTest, AProgramChangeChoosesThePresetOfItsNumber)
{
    // Program numbers in the message start at 0, so program 1 is the second preset, Crunch, with 2
    // dB.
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
    // The button's text shows the progress of learning: it waits for a control, then names the
    // control and waits for a controller, then returns to its idle text once the pair is bound.
    click ("MIDI LEARN");
    EXPECT_NE (button ("MOVE A CONTROL"), nullptr);

    turnKnob (3.0);
    EXPECT_NE (button ("CC: OUTPUT"), nullptr);

    midi (juce::MidiMessage::controllerEvent (2, 7, 64));
    EXPECT_NE (button ("MIDI LEARN"), nullptr);

    // The first message made the binding; this one uses it. 127 is the highest controller value
    // and puts the output level at the top of its range, 24 dB.
    midi (juce::MidiMessage::controllerEvent (2, 7, 127));
    EXPECT_FLOAT_EQ (value (ids::outputLevel), 24.0f);
    EXPECT_DOUBLE_EQ (editor().knob.getValue(), 24.0) << "the editor's knob follows";
}

TEST_F (StageContentTest, MidiLearnWithNoMidiInputEnabledSaysSoInsteadOfWaiting)
{
    // The manager is never initialised, so it has no MIDI input enabled.
    juce::AudioDeviceManager devices;
    // The old content is removed first, so that two of them never work on the same processor at
    // once.
    content.reset();
    content = std::make_unique<StageContent> (StageContent::Services { processor, presets.makeLibrary(), tap, &settings, muteInput,
                                                                       nullptr, &devices, nullptr });
    click ("MIDI LEARN");
    EXPECT_EQ (button ("MOVE A CONTROL"), nullptr) << "not learning";

    auto& hint = child<juce::BubbleMessageComponent>();
    EXPECT_TRUE (hint.isVisible());
    EXPECT_EQ (juce::String (amp_ui::StageBar::noMidiInputHint), "No MIDI input is enabled: Options > Audio/MIDI Settings");
    // The device manager is a local and ends with the test, before the fixture's destructor, so
    // the content that points to it must go now.
    content.reset();
}

TEST_F (StageContentTest, TheMetersShowThePeaksTheTapSaw)
{
    const std::vector<float> loud (256, 1.5f);
    const float* channels[] { loud.data() };
    // One block with a peak of 1.5 is above full scale: it sets the clip light and reads 20 *
    // log10 (1.5) = 3.52 dB.
    tap.captureInput (channels, 1, 256);

    // The input meter is found by position, second from the end of the bar's children; a component
    // added after it would break this line.
    auto& inputMeter = *dynamic_cast<amp_ui::LevelMeter*> (bar().getChildComponent (bar().getNumChildComponents() - 2));
    ASSERT_TRUE (test_support::dispatchMessagesUntil ([&] { return inputMeter.getBallistics().isClipped(); }));
    EXPECT_NEAR (inputMeter.getBallistics().getLevelDb(), 3.52f, 0.3f);
}

/** The product's own editor, whose cabinet slots take user files, with its settings in a file of the test's. */
class ProcessorWithAmpEditor : public test_support::TestAmpProcessor
{
public:
    explicit ProcessorWithAmpEditor (const juce::File& settingsFile) : editorSettings (settingsFile) {}

    juce::AudioProcessorEditor* createEditor() override
    {
        return new amp_ui::AmpEditorBase (*this, "TITLE", "Subtitle", {}, {}, editorSettings);
    }

private:
    // Lies in the test's own folder, so zoom and other editor settings cannot reach or come from a
    // user's real file.
    const juce::File editorSettings;
};

class StageContentWithAmpEditorTest : public ::testing::Test
{
protected:
    StageContentWithAmpEditorTest()
    {
        // createTempFile() only picks an unused name, so the folder must be created before the
        // files are written.
        folder.createDirectory();
        juce::AudioBuffer<float> impulse (1, 64);
        impulse.clear();
        // A single full-scale sample followed by silence is a valid impulse response. Both files
        // hold the same one, and the tests tell them apart by path.
        impulse.setSample (0, 0, 1.0f);
        test_support::TestWavFiles::write (first, impulse, 48000.0);
        test_support::TestWavFiles::write (second, impulse, 48000.0);

        content = std::make_unique<StageContent> (StageContent::Services { processor, presets.makeLibrary(), tap, &settings, muteInput,
                                                                           [] {}, nullptr, nullptr });
    }

    ~StageContentWithAmpEditorTest() override
    {
        // The content goes before the folder, so that no editor is left working with files that
        // are being deleted.
        content.reset();
        folder.deleteRecursively();
    }

    template <typename Child>
    Child& child() { return childOf<Child> (*content); }

    amp_ui::AmpEditorBase& editor() { return child<amp_ui::AmpEditorBase>(); }

    bool presetMarkedModified()
    {
        // The mark is recognised by its tooltip, searched among the direct children of the bar's
        // preset section.
        for (auto* part : child<amp_ui::StageBar>().getChildComponent (0)->getChildren())
            if (auto* tip = dynamic_cast<juce::SettableTooltipClient*> (part); tip != nullptr && tip->getTooltip().contains ("controls changed"))
                return true;
        return false;
    }

    juce::String slotA() { return processor.getIrLoader().getFilePath (amp_dsp::DualIRLoader::A); }

    void undo() { content->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)); }
    void redo() { content->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0)); }

    // The files and the processor's settings path are derived from this member, so it has to be
    // declared before them.
    const juce::File folder { juce::File::createTempFile ("ostravel-stage-cabinets") };
    const juce::File first { folder.getChildFile ("first.wav") }, second { folder.getChildFile ("second.wav") };
    ProcessorWithAmpEditor processor { folder.getChildFile ("Editor.settings") };
    test_support::TestPresets presets;
    amp_ui::LiveAudioTap tap;
    juce::PropertySet settings;
    juce::Value muteInput { true };
    std::unique_ptr<StageContent> content;
};

TEST_F (StageContentWithAmpEditorTest, LoadingAUserCabinetIsOneUndoStepThatMarksThePresetChanged)
{
    // Choosing Crunch first gives the history a step below the two cabinet steps, which the last
    // undo must leave in place.
    content->getMidiInput().handleIncomingMidiMessage (nullptr, juce::MidiMessage::programChange (1, 1));
    test_support::dispatchPendingMessages();
    ASSERT_FALSE (presetMarkedModified());

    editor().getPanel().handleChosenFile (amp_dsp::DualIRLoader::A, first);
    EXPECT_EQ (slotA(), first.getFullPathName());
    EXPECT_TRUE (test_support::dispatchMessagesUntil ([this] { return presetMarkedModified(); }));

    // The same slot is filled by a drop this time; the point decides which slot receives the file,
    // and this one lies on slot A.
    editor().getPanel().filesDropped ({ second.getFullPathName() }, 100, 480);
    EXPECT_EQ (slotA(), second.getFullPathName());

    undo();
    EXPECT_EQ (slotA(), first.getFullPathName()) << "the previous file";
    // The steps are preset, first file, second file. Two undos empty the slot again, which matches
    // the preset and clears its mark.
    undo();
    EXPECT_EQ (slotA(), "") << "the stock cabinet";
    EXPECT_TRUE (test_support::dispatchMessagesUntil ([this] { return ! presetMarkedModified(); }));
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue (ids::inputGain)->load(), 2.0f) << "the preset's step stays";

    redo();
    EXPECT_EQ (slotA(), first.getFullPathName());
    EXPECT_TRUE (test_support::dispatchMessagesUntil ([this] { return presetMarkedModified(); }));
}

TEST_F (StageContentWithAmpEditorTest, TheNoticeBarAndTunerAreDrawnAtTheEditorsZoom)
{
    editor().setZoom (1.5f);

    // At 1.5 the width is 940 * 1.5 = 1410, the strips above the editor 90 * 1.5 = 135 and the
    // editor 560 * 1.5 = 840.
    EXPECT_EQ (content->getBounds(), juce::Rectangle<int> (0, 0, 1410, 135 + 840));
    EXPECT_EQ (editor().getBounds(), juce::Rectangle<int> (0, 135, 1410, 840));

    const auto scale = juce::AffineTransform::scale (1.5f);
    for (auto* strip : std::initializer_list<juce::Component*> { &child<amp_ui::MutedInputNotice>(), &child<amp_ui::StageBar>(),
                                                                 &child<amp_ui::TunerPanel>() })
        EXPECT_EQ (strip->getTransform(), scale);

    // The strips grow by their transform alone, so their own bounds stay in unscaled units; the
    // tuner's area has to be converted to the content's coordinates before it can be compared with
    // the editor's.
    EXPECT_EQ (child<amp_ui::StageBar>().getBounds(), juce::Rectangle<int> (0, 30, 940, 60));
    EXPECT_EQ (content->getLocalArea (&child<amp_ui::TunerPanel>(), child<amp_ui::TunerPanel>().getLocalBounds()),
               editor().getBounds());

    // Going back to 1 must also remove the transform, not just restore the sizes.
    editor().setZoom (1.0f);
    EXPECT_EQ (content->getBounds(), juce::Rectangle<int> (0, 0, 940, 30 + 60 + 560));
    EXPECT_TRUE (child<amp_ui::StageBar>().getTransform().isIdentity());
}

} // namespace
