/*
 * Drives an amplifier plugin's editor without a visible window and checks its geometry, zoom,
 * parameter binding, painting and cabinet file handling. Editors are built on a processor and a
 * settings file that belong to the fixture, so what one editor remembers can be read back by the
 * next one in the same test and by no other test. Controls are found through a probe on the panel,
 * by caption where they have one and by position in the child order where they do not. Timer ticks
 * are made by calling timerCallback() directly, so the status lines and the meter change only when
 * a test asks for it. Loading runs in the background, and tests that need its result wait for it
 * before they tick.
 */
#include "framework/editor/AmpEditorBase.h"
#include "tests/support/LevelMatching.h"
#include "tests/support/ColourMatch.h"
#include "tests/support/EditorProbe.h"
#include "tests/support/LabelledCases.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TestAmpProcessor.h"
#include "tests/support/TestWavFiles.h"
#include "tests/support/ParameterValues.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using test_support::ColourMatch;
using test_support::EditorProbe;

using Rect = juce::Rectangle<int>;

// An upper limit for a background load to finish, not a delay: a test goes on as soon as the
// loader reports that it is done.
constexpr int loadTimeoutMs = 60000;

// The colours all differ from each other, so a control or area painted with the wrong entry of the
// theme fails its colour check instead of matching by chance.
amp_ui::AmpTheme testTheme()
{
    return { juce::Colour (0xff101820), juce::Colour (0xff203040), juce::Colour (0xff8090a0), juce::Colour (0xff010203),
             juce::Colour (0xff30c060), juce::Colour (0xff403020), juce::Colour (0xffa0b0c0), juce::Colour (0xfff0f0e0),
             juce::Colour (0xffe0d0c0), juce::Colour (0xff040506), juce::Colour (0xff0c0d0e) };
}

// Owns what an editor needs to outlive it. Editors made in a test body are locals and die before
// these members, and the cabinet fixture's editor is a member of the derived class, which is
// destroyed before the base. The settings file is a fresh temporary one for each test, so a
// remembered zoom or folder cannot leak from one test into another.
class AmpEditorBaseTest : public ::testing::Test
{
protected:
    // Repeated calls in one test share the processor and the settings file; making a second editor
    // is how the tests imitate a later session.
    std::unique_ptr<amp_ui::AmpEditorBase> makeEditor (const std::vector<amp_ui::AmpKnobSpec>& specs)
    {
        return std::make_unique<amp_ui::AmpEditorBase> (processor, "TITLE", "Subtitle", testTheme(), specs, chooserSettings.getFile());
    }

    // Gives the plain value, not the normalised one: a choice reads as its index and a gain in its
    // own unit. The ID must exist, since the pointer is used unchecked.
    float parameterValue (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); }

    void setParameter (const char* id, float plainValue) { test_support::setPlainValue (processor, id, plainValue); }

    const juce::TemporaryFile chooserSettings { ".settings" };
    test_support::TestAmpProcessor processor;
};

TEST_F (AmpEditorBaseTest, OpensAt940By560AndResizesOnlyInTheseProportionsFrom75To200Percent)
{
    const auto editor = makeEditor ({});
    EXPECT_EQ (editor->getWidth(), 940);
    EXPECT_EQ (editor->getHeight(), 560);
    EXPECT_FLOAT_EQ (editor->getZoom(), 1.0f);
    EXPECT_TRUE (editor->getPanel().getTransform().isIdentity()) << "100 % is the face itself";

    EXPECT_TRUE (editor->isResizable());
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // The limits below are the natural 940 by 560 times 0.75 and times 2: 705 by 420 and 1880 by
    // 1120. They keep the same proportions, so the aspect ratio and the limits cannot contradict
    // each other.
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 940.0 / 560.0);
    EXPECT_EQ (constrainer->getMinimumWidth(), 705);
    EXPECT_EQ (constrainer->getMinimumHeight(), 420);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1880);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1120);
}

// One zoom request and what must come of it. asked and zoom differ only where the request lies
// outside 0.75 to 2, as with 0.5, which is shown as 0.75; width and height are 940 and 560 times
// the zoom shown.
struct ZoomCase
{
    const char* label;
    float asked, zoom;  // the zoom asked for, and the one shown
    int width, height;
};

class AmpEditorZoomTest : public AmpEditorBaseTest,
                          public ::testing::WithParamInterface<ZoomCase>
{
};

TEST_P (AmpEditorZoomTest, ScalesTheWholeFaceByOneTransformAndKeepsItsLayout)
{
    const auto editor = makeEditor ({});
    auto& panel = editor->getPanel();
    // Called before and after the zoom. Child bounds are in the panel's own coordinates, so they
    // must come out the same both times: the scale belongs to the panel's transform and not to the
    // layout.
    const auto boxesAtNaturalSize = [&]
    {
        std::vector<Rect> bounds;
        for (auto* box : EditorProbe (panel).all<juce::ComboBox>())
            bounds.push_back (box->getBounds());
        return bounds;
    };
    const auto natural = boxesAtNaturalSize();

    editor->setZoom (GetParam().asked);
    EXPECT_EQ (editor->getWidth(), GetParam().width);
    EXPECT_EQ (editor->getHeight(), GetParam().height);
    EXPECT_FLOAT_EQ (editor->getZoom(), GetParam().zoom);
    EXPECT_EQ (panel.getBounds(), Rect (0, 0, 940, 560));
    EXPECT_EQ (panel.getTransform(), juce::AffineTransform::scale (GetParam().zoom));
    EXPECT_EQ (boxesAtNaturalSize(), natural);

    // Takes the panel's far corner through its transform into the editor's coordinates. At 1.25
    // the point (940, 560) lands on (1175, 700), so the scaled face fills the editor exactly.
    const auto corner = editor->getLocalPoint (&panel, juce::Point<float> (940.0f, 560.0f));
    EXPECT_FLOAT_EQ (corner.x, (float) GetParam().width);
    EXPECT_FLOAT_EQ (corner.y, (float) GetParam().height);
}

INSTANTIATE_TEST_SUITE_P (Steps, AmpEditorZoomTest,
                          ::testing::Values (ZoomCase { "Percent75", 0.75f, 0.75f, 705, 420 },
                                             ZoomCase { "Percent125", 1.25f, 1.25f, 1175, 700 },
                                             ZoomCase { "Percent150", 1.5f, 1.5f, 1410, 840 },
                                             ZoomCase { "Percent200", 2.0f, 2.0f, 1880, 1120 },
                                             ZoomCase { "BelowTheRange", 0.5f, 0.75f, 705, 420 },
                                             ZoomCase { "AboveTheRange", 3.0f, 2.0f, 1880, 1120 }),
                          test_support::ByLabel());

TEST_F (AmpEditorBaseTest, AWindowOrCornerOfOtherProportionsGetsTheLargestEditorInsideIt)
{
    const auto editor = makeEditor ({});

    // The smaller of the two ratios decides. Here the width allows 1500 / 940 = 1.596 and the
    // height 970 / 560 = 1.732, so the width wins and the height becomes 1500 * 560 / 940 = 893.6,
    // rounded to 894. In the next case the height wins with 700 / 560 = 1.25.
    editor->setBoundsConstrained ({ 0, 0, 1500, 970 });
    EXPECT_EQ (editor->getBounds(), Rect (0, 0, 1500, 894));
    EXPECT_NEAR (editor->getZoom(), 1500.0f / 940.0f, 1.0e-6f);

    editor->setBoundsConstrained ({ 0, 0, 2000, 700 });
    EXPECT_EQ (editor->getBounds(), Rect (0, 0, 1175, 700));

    editor->setBoundsConstrained ({ 0, 0, 3000, 3000 });
    EXPECT_EQ (editor->getBounds(), Rect (0, 0, 1880, 1120)) << "200 % at most";

    // Back to natural size first, so that the drag has a known start. The four flags stand for
    // top, left, bottom and right, which makes this a drag of the bottom right corner. The height
    // limits it: 600 / 560 * 940 = 1007.1, so the width is 1007 and not the 1300 asked for.
    editor->setBoundsConstrained ({ 0, 0, 940, 560 });
    editor->getConstrainer()->setBoundsForComponent (editor.get(), { 0, 0, 1300, 600 }, false, false, true, true);
    EXPECT_EQ (editor->getBounds(), Rect (0, 0, 1007, 600)) << "the corner dragged mostly sideways";
}

TEST_F (AmpEditorBaseTest, AHostScaleFactorMultipliesTheZoom)
{
    const auto editor = makeEditor ({});
    editor->setZoom (1.25f);
    editor->setScaleFactor (2.0f);

    // The host's factor must stay out of both the zoom and the editor's own bounds, and show only
    // once a point is taken out to global coordinates: 940 * 1.25 * 2 = 2350 across and 560 * 1.25
    // * 2 = 1400 down.
    EXPECT_FLOAT_EQ (editor->getZoom(), 1.25f);
    EXPECT_EQ (editor->getBounds(), Rect (0, 0, 1175, 700));
    const auto corner = editor->getPanel().localPointToGlobal (juce::Point<float> (940.0f, 560.0f));
    EXPECT_FLOAT_EQ (corner.x, 940.0f * 1.25f * 2.0f);
    EXPECT_FLOAT_EQ (corner.y, 560.0f * 1.25f * 2.0f);
}

TEST_F (AmpEditorBaseTest, NewEditorsOpenAtTheZoomTheUserGaveTheLastOne)
{
    // The editor is a temporary that is gone at the end of this statement, so the next one can
    // know the zoom only from what was stored.
    makeEditor ({})->chooseZoom (1.5f);
    EXPECT_EQ (makeEditor ({})->getBounds(), Rect (0, 0, 1410, 840)) << "chosen from the menu";

    {
        const auto editor = makeEditor ({});
        // A plain resize counts as the user's choice too: 1175 / 940 = 1.25 is stored, replacing
        // the 1.5 from the menu. The inner block destroys this editor before the next one is made.
        editor->setSize (1175, 700);  // the corner or the host's window
        EXPECT_FLOAT_EQ (editor->getZoom(), 1.25f);
    }
    EXPECT_EQ (makeEditor ({})->getBounds(), Rect (0, 0, 1175, 700)) << "resized";

    makeEditor ({})->setZoom (2.0f);
    EXPECT_EQ (makeEditor ({})->getBounds(), Rect (0, 0, 1175, 700)) << "a zoom set by code is not the user's";
}

// A stored value out of range is discarded and not clamped, unlike one passed to setZoom(): "7"
// opens at 100 percent, not at 200. The same holds for text that is no number and for a negative
// one.
TEST_F (AmpEditorBaseTest, ARememberedZoomThatIsNoZoomOpensAt100Percent)
{
    for (const auto* text : { "7", "0.1", "big", "-1.5", "" })
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile file (chooserSettings.getFile(), options);
        file.setValue ("editorZoom", juce::String (text));
        // Must succeed before the check means anything: with nothing stored the editor would open
        // at its natural size anyway and the test would pass without trying the text.
        ASSERT_TRUE (file.save());

        EXPECT_EQ (makeEditor ({})->getBounds(), Rect (0, 0, 940, 560)) << text;
    }
}

TEST_F (AmpEditorBaseTest, SharedHeaderAndCabinetControlsSitAtTheirRectangles)
{
    const auto editor = makeEditor ({});
    const EditorProbe probe (editor->getPanel());
    const auto boxes = probe.all<juce::ComboBox>();
    const auto labels = probe.all<juce::Label>();
    ASSERT_EQ (boxes.size(), 4u);
    ASSERT_GE (labels.size(), 3u);
    // The status lines hold no text until the first timer tick, so they cannot be found by
    // caption. They are counted from the end of the label list, which stays right however many
    // captions come before them.
    auto* irNameLabelA = labels[labels.size() - 3];
    auto* irNameLabelB = labels[labels.size() - 2];

    // Runs in step with expected below: entry i there is the rectangle of entry i here, so a
    // control added to one list needs its rectangle at the same place in the other.
    const std::pair<const char*, juce::Component*> controls[] {
        { "OVERSAMPLING", probe.label ("OVERSAMPLING") },
        { "factor box", boxes[0] },
        { "mode box", boxes[1] },
        { "stock box A", boxes[2] },
        { "Load IR A WAV...", probe.button ("Load IR A WAV...") },
        { "status line A", irNameLabelA },
        { "IR BLEND (A <-> B)", probe.label ("IR BLEND (A <-> B)") },
        { "blend slider", probe.all<juce::Slider>().back() },
        { "CAB BYPASS", probe.button ("CAB BYPASS") },
        { "PHASE INV B", probe.button ("PHASE INV B") },
        { "stock box B", boxes[3] },
        { "Load IR B WAV...", probe.button ("Load IR B WAV...") },
        { "status line B", irNameLabelB },
    };

    // The middle controls hang from h = (940 - 60) / 2 = 440; the right ones from the right edge.
    const Rect expected[] { { 650, 8, 270, 14 }, { 650, 24, 90, 26 }, { 748, 24, 172, 26 },
                            { 30, 446, 190, 26 }, { 30, 478, 190, 26 }, { 30, 508, 230, 20 },
                            { 330, 444, 280, 16 }, { 330, 460, 280, 38 }, { 340, 502, 122, 26 }, { 478, 502, 122, 26 },
                            { 720, 446, 190, 26 }, { 720, 478, 190, 26 }, { 680, 508, 230, 20 } };

    for (size_t i = 0; i < std::size (controls); ++i)
    {
        ASSERT_NE (controls[i].second, nullptr) << controls[i].first;
        EXPECT_EQ (controls[i].second->getBounds(), expected[i]) << controls[i].first;
    }

    // Each status line is aligned to the outer edge of its own side, in keeping with the mirrored
    // layout.
    EXPECT_EQ (irNameLabelA->getJustificationType(), juce::Justification::centredLeft);
    EXPECT_EQ (irNameLabelB->getJustificationType(), juce::Justification::centredRight);
}

TEST_F (AmpEditorBaseTest, SharedKnobsShareTheWidthInFiveColumnsOf176)
{
    const auto editor = makeEditor ({});
    const EditorProbe probe (editor->getPanel());

    const char* captions[] { "INPUT", "GATE", "POST HPF", "POST LPF", "OUTPUT" };
    for (int i = 0; i < 5; ++i)
    {
        // Gives 34, 210, 386, 562 and 738. A control is 164 wide in a column of 176, which leaves
        // a gap of 12, and the knob begins at y = 314, just where its caption of height 18 ends.
        const auto x = 34 + 176 * i;
        ASSERT_NE (probe.knob (captions[i]), nullptr) << captions[i];
        EXPECT_EQ (probe.label (captions[i])->getBounds(), Rect (x, 296, 164, 18)) << captions[i];
        EXPECT_EQ (probe.knob (captions[i])->getBounds(), Rect (x, 314, 164, 80)) << captions[i];
    }
}

TEST_F (AmpEditorBaseTest, ProductColumnsTakeChoicesThenKnobsThenTogglesWhateverTheSpecOrder)
{
    // The last two fields pick the kind of control: neither set gives a knob, the second alone a
    // choice, and the first a toggle whether or not the second is set. The kinds are mixed here on
    // purpose, so that spec order and column order differ; within a kind the spec order is kept,
    // K1 before K2 and T1 before T2.
    const auto editor = makeEditor ({ { "cab_bypass", "T1", true, false },
                                      { "input_gain", "K1", false, false },
                                      { "os_mode", "C1", false, true },
                                      { "output_level", "K2", false, false },
                                      { "ir_phase_invert", "T2", true, true } });
    const EditorProbe probe (editor->getPanel());

    // Five columns of b = (940 - 56) / 5 = 176.
    ASSERT_NE (probe.choice ("C1"), nullptr);
    EXPECT_EQ (probe.label ("C1")->getBounds(), Rect (36, 100, 160, 24));
    EXPECT_EQ (probe.choice ("C1")->getBounds(), Rect (53, 173, 126, 30));  // 126 wide, inset (160 - 126) / 2

    // Knobs take columns 1 and 2, after the single choice in column 0: 34 + 176 = 210 and 34 + 2 *
    // 176 = 386.
    const std::pair<const char*, int> knobs[] { { "K1", 210 }, { "K2", 386 } };
    for (const auto& [caption, x] : knobs)
    {
        ASSERT_NE (probe.knob (caption), nullptr) << caption;
        EXPECT_EQ (probe.label (caption)->getBounds(), Rect (x, 98, 164, 22)) << caption;
        EXPECT_EQ (probe.knob (caption)->getBounds(), Rect (x, 120, 164, 134)) << caption;
    }

    // Toggles take columns 3 and 4. The first starts at 36 + 3 * 176 + 22 = 586, the second one
    // column further at 762.
    const std::pair<const char*, int> toggles[] { { "T1", 586 }, { "T2", 762 } };  // 116 wide, inset (160 - 116) / 2
    for (const auto& [text, x] : toggles)
    {
        ASSERT_NE (probe.button (text), nullptr) << text;
        EXPECT_EQ (probe.button (text)->getBounds(), Rect (x, 159, 116, 34)) << text;
    }
}

TEST_F (AmpEditorBaseTest, EmptySpecListPlacesNothingInTheAmplifierPanel)
{
    const auto editor = makeEditor ({});
    const Rect amplifierPanel { 16, 76, 908, 198 };

    // The count is needed beside the loop below: a child that was never given bounds has an empty
    // rectangle, meets no panel and would slip through the intersection test.
    EXPECT_EQ (editor->getPanel().getNumChildComponents(), 23);  // header 3, shared knobs 10, cabinet 10
    for (auto* child : editor->getPanel().getChildren())
        EXPECT_FALSE (child->getBounds().intersects (amplifierPanel)) << child->getBounds().toString();
}

TEST_F (AmpEditorBaseTest, SpecWithBothFlagsIsALatchingToggleThatFollowsItsParameter)
{
    const auto editor = makeEditor ({ { "ir_phase_invert", "LATCH", true, true } });
    const EditorProbe probe (editor->getPanel());
    auto* button = probe.button ("LATCH");

    ASSERT_NE (button, nullptr);
    EXPECT_EQ (probe.all<juce::ComboBox>().size(), 4u);
    // A toggle carries its text itself, so there is no separate caption label to find, and the
    // four boxes counted above show that the choice flag added none.
    EXPECT_EQ (probe.label ("LATCH"), nullptr);
    EXPECT_TRUE (button->getClickingTogglesState());

    // No messages are dispatched between the change and the check: a parameter set on this thread
    // must reach its button at once.
    setParameter ("ir_phase_invert", 1.0f);
    EXPECT_TRUE (button->getToggleState());

    button->setToggleState (false, juce::sendNotification);  // what a click on a latched button does
    EXPECT_EQ (parameterValue ("ir_phase_invert"), 0.0f);
}

TEST_F (AmpEditorBaseTest, ControlsShowAndSetTheirParameters)
{
    // Three specs that cannot be bound as asked: two with IDs that do not exist, and one that asks
    // for a choice on a parameter that is not one. Building the editor must survive all of them
    // and still make the controls.
    const auto editor = makeEditor ({ { "no_such_parameter", "LOOSE", false, false },
                                      { "no_such_choice", "EMPTY", false, true },
                                      { "input_gain", "NOT A CHOICE", false, true } });
    const EditorProbe probe (editor->getPanel());
    const auto boxes = probe.all<juce::ComboBox>();
    // Boxes come in child order: the two in the header, then those of the product's choice specs,
    // then the two stock boxes. The two choice specs here therefore move the stock boxes from 2
    // and 3 to 4 and 5.
    ASSERT_EQ (boxes.size(), 6u);

    EXPECT_EQ (boxes[0]->getText(), "4x");
    EXPECT_EQ (boxes[1]->getText(), "IIR (Min-Phase)");
    EXPECT_EQ (boxes[4]->getText(), "1x12 Open Alnico");
    EXPECT_EQ (boxes[5]->getText(), "1x12 Open Ceramic");
    // Item IDs start at 1, because a combo box uses 0 for nothing selected. The item at index 1
    // thus has ID 2.
    EXPECT_EQ (boxes[1]->getItemId (1), 2);
    EXPECT_EQ (boxes[4]->getItemText (2), "4x12 Closed Heavy");

    // A choice spec without a choice parameter gets an empty box; a missing ID leaves its control unbound.
    EXPECT_EQ (probe.choice ("EMPTY")->getNumItems(), 0);
    EXPECT_EQ (probe.choice ("NOT A CHOICE")->getNumItems(), 0);
    ASSERT_NE (probe.knob ("LOOSE"), nullptr);

    setParameter ("input_gain", 12.0f);
    setParameter ("ir_b_stock", 2.0f);
    setParameter ("ir_blend", 0.25f);
    EXPECT_DOUBLE_EQ (probe.knob ("INPUT")->getValue(), 12.0);
    EXPECT_EQ (boxes[5]->getText(), "4x12 Closed Heavy");
    EXPECT_NEAR (probe.all<juce::Slider>().back()->getValue(), 0.25, 1e-6);

    // Now the other direction, from control to parameter. ID 3 is index 2, which is what the
    // parameter must read. The synchronous notification matters: the value is checked straight
    // afterwards, with no message loop run in between.
    boxes[0]->setSelectedId (3, juce::sendNotificationSync);
    probe.knob ("OUTPUT")->setValue (-6.0, juce::sendNotificationSync);
    probe.button ("CAB BYPASS")->setToggleState (true, juce::sendNotification);
    EXPECT_EQ (parameterValue ("os_factor"), 2.0f);
    EXPECT_FLOAT_EQ (parameterValue ("output_level"), -6.0f);
    EXPECT_EQ (parameterValue ("cab_bypass"), 1.0f);
}

TEST_F (AmpEditorBaseTest, CaptionsAndValueBoxesCarryTheirColoursAndFonts)
{
    const auto theme = testTheme();
    const auto editor = makeEditor ({ { "input_gain", "PRODUCT KNOB", false, false }, { "os_mode", "PRODUCT CHOICE", false, true } });
    const EditorProbe probe (editor->getPanel());

    struct Caption
    {
        const char* text;
        juce::Colour colour;
        float height;
        bool bold;
    };

    // The shared captions have fixed colours while the product's take theirs from the theme. Both
    // kinds are listed, so a mix-up between the two sources shows.
    const Caption captions[] { { "OVERSAMPLING", juce::Colour (0xff9aa5b1), 10.5f, true },
                               { "IR BLEND (A <-> B)", juce::Colour (0xff9aa5b1), 10.5f, true },
                               { "PRODUCT KNOB", theme.controlText, 11.5f, true },
                               { "PRODUCT CHOICE", theme.controlText, 11.5f, true },
                               { "INPUT", juce::Colour (0xffffffff), 11.5f, true } };

    for (const auto& caption : captions)
    {
        auto* label = probe.label (caption.text);
        ASSERT_NE (label, nullptr) << caption.text;
        EXPECT_EQ (label->findColour (juce::Label::textColourId), caption.colour) << caption.text;
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), caption.height) << caption.text;
        EXPECT_EQ (label->getFont().isBold(), caption.bold) << caption.text;
        EXPECT_EQ (label->getFont().getTypefaceName(), juce::Font::getDefaultSansSerifFontName()) << caption.text;
    }

    const auto labels = probe.all<juce::Label>();
    for (auto* statusLine : { labels[labels.size() - 3], labels[labels.size() - 2] })
    {
        EXPECT_EQ (statusLine->findColour (juce::Label::textColourId), juce::Colour (0xff95a3b3));
        EXPECT_FLOAT_EQ (statusLine->getFont().getHeight(), 11.0f);
        EXPECT_FALSE (statusLine->getFont().isBold());
    }

    EXPECT_EQ (probe.label ("IR BLEND (A <-> B)")->getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (probe.label ("PRODUCT KNOB")->getJustificationType(), juce::Justification::centred);

    auto* productKnob = probe.knob ("PRODUCT KNOB");
    EXPECT_EQ (productKnob->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (productKnob->getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_TRUE (productKnob->isTextBoxEditable());
    EXPECT_EQ (productKnob->getTextBoxWidth(), 68);
    EXPECT_EQ (productKnob->getTextBoxHeight(), 18);
    EXPECT_EQ (productKnob->findColour (juce::Slider::textBoxTextColourId), theme.controlText);
    EXPECT_EQ (probe.knob ("INPUT")->findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xffffffff));

    // The value box takes the look and feel's colours: no outline.
    auto* valueBox = dynamic_cast<juce::Label*> (productKnob->getChildComponent (0));
    ASSERT_NE (valueBox, nullptr);
    EXPECT_EQ (valueBox->findColour (juce::Label::outlineColourId), juce::Colour (0x00000000));
    EXPECT_EQ (valueBox->findColour (juce::Label::textColourId), theme.controlText);

    auto* blend = probe.all<juce::Slider>().back();
    EXPECT_EQ (blend->getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (blend->getTextBoxWidth(), 64);
    EXPECT_EQ (blend->getTextBoxHeight(), 18);
    EXPECT_TRUE (blend->isTextBoxEditable());
}

// The meter reads decibels, with sag as negative values. The bar is 130 pixels wide at -4.5 dB and
// in proportion below that, so -2.25 dB gives 65. A positive reading shows no bar, and a deeper
// sag such as -5.19 dB stays at 130.
TEST_F (AmpEditorBaseTest, SagMeterBarGrowsFromTheLeftAndFillsAt4Point5Decibels)
{
    const auto theme = testTheme();
    const auto editor = makeEditor ({});
    const EditorProbe probe (editor->getPanel());
    const juce::Colour track { 0xff20242c }, headerBand { 0xff0f1115 };
    constexpr int left = 500, row = 33;

    const std::pair<float, int> cases[] { { 0.0f, 0 }, { 1.5f, 0 }, { -2.25f, 65 }, { -4.5f, 130 }, { -5.19f, 130 } };
    for (const auto& [sagDb, width] : cases)
    {
        processor.engineMeter.store (sagDb);
        const auto image = probe.render();

        if (width > 0)
        {
            // The last pixel of the bar; the check after it takes the first pixel beyond. For a
            // width of 65 these are x = 564 in the accent colour and x = 565 in the track colour.
            // At 130 the track is used up, so the next pixel belongs to the header band.
            EXPECT_EQ (image.getPixelAt (left + width - 1, row), theme.accent) << sagDb << " dB";
        }
        EXPECT_EQ (image.getPixelAt (left + width, row), width < 130 ? track : headerBand) << sagDb << " dB";
    }
}

/** Stands in for the window: it sees every area the editor asks to repaint. */
struct RepaintRecorder : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return true; }
    // Records the area and returns true, so that the repaint goes on as if no cache were attached.
    // A repaint of the whole component goes to invalidateAll() and is not recorded.
    bool invalidate (const Rect& area) override
    {
        areas.push_back (area);
        return true;
    }
    void releaseResources() override {}

    // Needs an exact match. A larger area that merely covers the one asked about does not count,
    // so the meter has to ask for its own rectangle.
    bool asked (Rect area) const { return std::find (areas.begin(), areas.end(), area) != areas.end(); }

    std::vector<Rect> areas;
};

TEST_F (AmpEditorBaseTest, TimerRepaintsTheMeterOnlyWhenItMovedFromWhatTheScreenShows)
{
    const auto editor = makeEditor ({});
    const EditorProbe probe (editor->getPanel());
    juce::Component window;
    // The window takes ownership of the recorder and deletes it. The raw pointer is kept only to
    // read the areas, and stays valid for as long as the window has this image.
    auto* repaints = new RepaintRecorder;
    window.setCachedComponentImage (repaints);
    // With the window at the editor's size and the zoom at 1, areas arrive in the panel's own
    // coordinates and can be compared with the meter's rectangle directly. The window must also be
    // visible, because a hidden component passes no repaints on.
    window.setBounds (editor->getBounds());
    window.addAndMakeVisible (*editor);
    window.setVisible (true);
    const Rect meter (500, 20, 140, 26);

    // Clears the record first, so the answer covers this one tick and not the repaints caused by
    // setting up or by an earlier render.
    const auto tick = [&]
    {
        repaints->areas.clear();
        editor->getPanel().timerCallback();
        return repaints->asked (meter);
    };

    processor.engineMeter.store (-1.0f);
    EXPECT_TRUE (tick()) << "nothing shown yet";
    probe.render();
    EXPECT_FALSE (tick()) << "the screen shows this value";

    processor.engineMeter.store (-2.0f);
    EXPECT_TRUE (tick());
    // Paints only y = 300 to 360, well below the meter at y = 20 to 46. If any paint counted as
    // showing the value, the meter would stay stale after a partial one.
    editor->createComponentSnapshot (Rect (100, 300, 60, 60));
    EXPECT_TRUE (tick()) << "a paint that leaves the meter out does not show its value";
    probe.render();
    EXPECT_FALSE (tick());

    // The window does not own the editor and, being declared later, is destroyed first, so the
    // editor is taken out before that happens.
    window.removeChildComponent (editor.get());
}

TEST_F (AmpEditorBaseTest, PanelsAndHeaderArePaintedInTheirColours)
{
    const auto theme = testTheme();
    const auto editor = makeEditor ({});
    const auto image = EditorProbe (editor->getPanel()).render();

    // The points are picked clear of controls and text, so one exact pixel is enough. The
    // amplifier panel starts at (16, 76) and ends at x = 924: y = 70 lies just above it, x = 16 on
    // its border and x = 930 to its right.
    const std::tuple<const char*, juce::Point<int>, juce::Colour> probes[] {
        { "background between header and panel", { 300, 70 }, theme.background },
        { "header band", { 480, 60 }, juce::Colour (0xff0f1115) },
        { "lamp", { 26, 32 }, theme.accent },
        { "amplifier panel", { 470, 180 }, theme.ampPanel },
        { "amplifier panel border", { 16, 180 }, theme.ampPanelBorder },
        { "shared panel", { 20, 350 }, juce::Colour (0xff181b21) },
        { "cabinet panel", { 650, 530 }, theme.cabinetPanel },
        { "background right of the panels", { 930, 300 }, theme.background },
    };

    for (const auto& [what, point, colour] : probes)
        EXPECT_EQ (image.getPixelAt (point.x, point.y), colour) << what;
}

TEST_F (AmpEditorBaseTest, HeaderTextsRenderInTheirColours)
{
    const auto editor = makeEditor ({});
    const auto image = EditorProbe (editor->getPanel()).render();

    // Looks for one pixel close to the colour instead of testing a fixed point, because the edges
    // of text are blended with the background and the glyph shapes depend on the fonts of the
    // machine.
    const auto containsColour = [&image] (Rect area, juce::Colour colour)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (ColourMatch::near (image.getPixelAt (x, y), colour, 12))
                    return true;
        return false;
    };

    EXPECT_TRUE (containsColour ({ 52, 10, 420, 26 }, juce::Colour (0xffffffff))) << "title";
    EXPECT_TRUE (containsColour ({ 30, 424, 520, 18 }, juce::Colour (0xffcfd8e3))) << "cabinet heading";
    // The title's area ends at x = 472, so white in this strip would mean that the text runs on
    // past its place towards the meter.
    EXPECT_FALSE (containsColour ({ 480, 10, 15, 40 }, juce::Colour (0xffffffff))) << "nothing white beside the title";
}

// Adds a folder with a valid response file and an editor without product specs. Tests choose files
// through the panel, then wait for the loader, then tick: the status lines are brought up to date
// by the tick, not by the end of loading.
class AmpEditorCabinetTest : public AmpEditorBaseTest
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile ("ostravel-editor-test");
        ASSERT_TRUE (folder.createDirectory());
        wav = folder.getChildFile ("Closet 2x12.wav");
        // A single full-scale sample followed by silence: the shortest way to a real, readable
        // mono response of known length and rate.
        juce::AudioBuffer<float> impulse (1, 256);
        impulse.clear();
        impulse.setSample (0, 0, 1.0f);
        ASSERT_TRUE (test_support::TestWavFiles::write (wav, impulse, 48000.0));
        editor = makeEditor ({});
    }

    void TearDown() override { folder.deleteRecursively(); }

    // Preparing the processor sets the loading going, and the wait makes the result certain before
    // a test looks at it. Without this call a chosen file stays in its loading state.
    void play()
    {
        processor.prepareToPlay (48000.0, 512);
        ASSERT_TRUE (processor.getIrLoader().waitUntilLoaded (loadTimeoutMs));
    }

    // The indices 2 and 3 hold because this fixture's editor has no product choices; a choice spec
    // would put its box in front of the stock boxes.
    juce::ComboBox& stockBox (amp_dsp::DualIRLoader::Slot slot) const
    {
        return *EditorProbe (editor->getPanel()).all<juce::ComboBox>()[slot == amp_dsp::DualIRLoader::A ? 2 : 3];
    }

    juce::StringArray statusLines() const
    {
        const auto labels = EditorProbe (editor->getPanel()).all<juce::Label>();
        return { labels[labels.size() - 3]->getText(), labels[labels.size() - 2]->getText() };
    }

    juce::File folder, wav;
    std::unique_ptr<amp_ui::AmpEditorBase> editor;
};

TEST_F (AmpEditorCabinetTest, StatusLinesShowEachSlotsSourceAndRateFromTheFirstTick)
{
    // The texts are filled in by the timer and not by the constructor, so they are empty before
    // the first tick.
    EXPECT_EQ (statusLines(), juce::StringArray ({ "", "" }));

    editor->getPanel().timerCallback();
    EXPECT_EQ (statusLines(), juce::StringArray ({ "IR A: 1x12 Open Alnico (48000 Hz)", "IR B: 1x12 Open Ceramic (48000 Hz)" }));
}

TEST_F (AmpEditorCabinetTest, ChosenWavFileGoesToItsSlotAndShowsInItsStatusLine)
{
    // Chosen before play(), so the file has been handed to slot B but not yet read. The source
    // name changes at once while the status line still says that it is loading.
    editor->getPanel().handleChosenFile (amp_dsp::DualIRLoader::B, wav);
    editor->getPanel().timerCallback();

    EXPECT_EQ (processor.getIrLoader().getSourceName (amp_dsp::DualIRLoader::B), "Closet 2x12.wav");
    EXPECT_EQ (statusLines(), juce::StringArray ({ "IR A: 1x12 Open Alnico (48000 Hz)", "IR B: loading Closet 2x12.wav..." }))
        << "not shown as loaded before it is read";

    play();
    editor->getPanel().timerCallback();
    const auto loaded = processor.getIrLoader().getFileAudio (amp_dsp::DualIRLoader::B);
    ASSERT_NE (loaded, nullptr);
    // The text about the gain depends on the audio as loaded, so it is built from that audio and
    // not written out here.
    const juce::String loadedLine = "IR B: Closet 2x12.wav (48000 Hz" + test_support::gainSaid (*loaded) + ")";
    juce::StringArray expected;
    expected.add ("IR A: 1x12 Open Alnico (48000 Hz)");
    expected.add (loadedLine);
    EXPECT_EQ (statusLines(), expected);
}

TEST_F (AmpEditorCabinetTest, AFileThatCannotBeReadIsSaidInItsStatusLine)
{
    const auto broken = folder.getChildFile ("Broken.wav");
    broken.replaceWithText ("This is a text file with a .wav name.");
    // Playing comes first, so a stock cabinet is in place for the slot to fall back on when the
    // file turns out to be unreadable.
    play();

    editor->getPanel().handleChosenFile (amp_dsp::DualIRLoader::B, broken);
    ASSERT_TRUE (processor.getIrLoader().waitUntilLoaded (loadTimeoutMs));
    editor->getPanel().timerCallback();

    EXPECT_EQ (statusLines()[1], "IR B: cannot read Broken.wav (1x12 Open Ceramic plays)");
    EXPECT_EQ (stockBox (amp_dsp::DualIRLoader::B).getText(), "1x12 Open Ceramic") << "the stock cabinet plays on";
}

TEST_F (AmpEditorCabinetTest, StockBoxReadsUserFileWhileAFilePlaysAndAnyPickLoadsItsCabinet)
{
    play();
    auto& box = stockBox (amp_dsp::DualIRLoader::B);
    EXPECT_EQ (box.getTextWhenNothingSelected(), "User file");

    // ID 1 is the harder case: the parameter already has the value 0 that belongs to it, so the
    // pick changes no parameter and must still remove the file. ID 3 moves the parameter to 2 as
    // well.
    for (const auto pickedId : { 1, 3 })  // the cabinet selected before the file, then another
    {
        SCOPED_TRACE (pickedId);
        editor->getPanel().handleChosenFile (amp_dsp::DualIRLoader::B, wav);
        ASSERT_TRUE (processor.getIrLoader().waitUntilLoaded (loadTimeoutMs));
        editor->getPanel().timerCallback();
        // Showing no selection is also what lets the same cabinet be picked again: going from 0 to
        // 1 is a change that the box reports, while going from 1 to 1 would not be.
        EXPECT_EQ (box.getSelectedId(), 0) << "no stock cabinet is selected while the file plays";

        box.setSelectedId (pickedId, juce::sendNotificationSync);  // what a pick in the box's menu does
        EXPECT_EQ (processor.getIrLoader().getFilePath (amp_dsp::DualIRLoader::B), "");
        EXPECT_EQ (processor.getIrLoader().getSourceName (amp_dsp::DualIRLoader::B), box.getItemText (pickedId - 1));
        EXPECT_EQ (parameterValue ("ir_b_stock"), (float) (pickedId - 1));

        editor->getPanel().timerCallback();
        EXPECT_EQ (box.getSelectedId(), pickedId);
    }
}

TEST_F (AmpEditorCabinetTest, AStateRestoredFromAnotherThreadKeepsItsFileWhenTheBoxCatchesUp)
{
    // The box follows a stock parameter's change on the message thread later; that must not count
    // as a user's pick that replaces the file the state restored.
    play();
    editor->getPanel().handleChosenFile (amp_dsp::DualIRLoader::A, wav);
    ASSERT_TRUE (processor.getIrLoader().waitUntilLoaded (loadTimeoutMs));
    editor->getPanel().timerCallback();

    juce::MemoryBlock state;
    // The state names the file and a stock value of 2 for the same slot. The value differs from
    // the cabinet selected so far, so the parameter really changes and the box gets something to
    // catch up with.
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML ("<QUELLORN_STATE irAPath=\"" + wav.getFullPathName() + "\">"
                                                             "<PARAM id=\"ir_a_stock\" value=\"2\"/></QUELLORN_STATE>"), state);
    std::thread host ([&] { processor.setStateInformation (state.getData(), (int) state.getSize()); });
    // Joined before the messages are dispatched, so the restore is complete and the box's late
    // update is the only thing still to come.
    host.join();
    test_support::dispatchPendingMessages();

    EXPECT_EQ (processor.getIrLoader().getFilePath (amp_dsp::DualIRLoader::A), wav.getFullPathName());
    editor->getPanel().timerCallback();
    EXPECT_EQ (stockBox (amp_dsp::DualIRLoader::A).getSelectedId(), 0);
}

TEST_F (AmpEditorCabinetTest, ChooserOpensInTheFolderOfTheLastResponseChosenInEveryEditor)
{
    EXPECT_EQ (editor->getPanel().chooserStartFolder(), juce::File()) << "nothing chosen yet";

    const auto otherFolder = folder.getChildFile ("more IRs");
    ASSERT_TRUE (otherFolder.createDirectory());
    const auto other = otherFolder.getChildFile ("4x12.wav");
    ASSERT_TRUE (wav.copyFileTo (other));

    editor->getPanel().handleChosenFile (amp_dsp::DualIRLoader::A, other);
    // An empty file must leave the remembered folder alone, even though it comes after the valid
    // choice and for the other slot.
    editor->getPanel().handleChosenFile (amp_dsp::DualIRLoader::B, juce::File());  // a cancelled chooser
    EXPECT_EQ (editor->getPanel().chooserStartFolder(), otherFolder);

    // The old editor is destroyed first, so the folder can reach the new one only through the
    // settings file.
    editor.reset();
    EXPECT_EQ (makeEditor ({})->getPanel().chooserStartFolder(), otherFolder) << "a later session";

    ASSERT_TRUE (otherFolder.deleteRecursively());
    // The folder is still remembered but no longer exists, and the answer goes back to the empty
    // file of a first run.
    EXPECT_EQ (makeEditor ({})->getPanel().chooserStartFolder(), juce::File()) << "a folder that is gone";
}

TEST_F (AmpEditorCabinetTest, AWavFileDroppedOnACabinetSlotsHalfLoadsIntoThatSlot)
{
    auto& panel = editor->getPanel();
    std::vector<std::pair<amp_dsp::DualIRLoader::Slot, juce::String>> loads;
    // Reports each load with the source that the slot had before it. An empty path there means
    // that a stock cabinet was playing.
    panel.onUserFileLoaded = [&] (amp_dsp::DualIRLoader::Slot slot, const amp_ui::CabinetSource& before)
    {
        loads.emplace_back (slot, before.filePath);
    };

    EXPECT_TRUE (panel.isInterestedInFileDrag ({ wav.getFullPathName() }));
    EXPECT_FALSE (panel.isInterestedInFileDrag ({ folder.getChildFile ("notes.txt").getFullPathName() }));
    EXPECT_FALSE (panel.isInterestedInFileDrag ({ wav.getFullPathName(), wav.getFullPathName() })) << "one file, one slot";

    // Two drops that must do nothing: a response outside the cabinet area, and a file of another
    // type over slot A's half. The checks that follow show that neither called the callback nor
    // changed the slot.
    panel.filesDropped ({ wav.getFullPathName() }, 460, 300);  // the shared knobs
    panel.filesDropped ({ folder.getChildFile ("notes.txt").getFullPathName() }, 100, 480);
    EXPECT_TRUE (loads.empty());
    EXPECT_EQ (processor.getIrLoader().getFilePath (amp_dsp::DualIRLoader::A), "");

    // The side decides the slot: x = 700 is in the right half and goes to B, x = 20 is in the left
    // half and goes to A. Loading B first shows that A is left alone by it.
    panel.filesDropped ({ wav.getFullPathName() }, 700, 530);
    EXPECT_EQ (processor.getIrLoader().getFilePath (amp_dsp::DualIRLoader::B), wav.getFullPathName());
    EXPECT_EQ (processor.getIrLoader().getFilePath (amp_dsp::DualIRLoader::A), "");

    panel.filesDropped ({ wav.getFullPathName() }, 20, 420);
    EXPECT_EQ (processor.getIrLoader().getFilePath (amp_dsp::DualIRLoader::A), wav.getFullPathName());

    ASSERT_EQ (loads.size(), 2u);
    EXPECT_EQ (loads[0], std::make_pair (amp_dsp::DualIRLoader::B, juce::String())) << "the stock cabinet played before";
    EXPECT_EQ (loads[1].first, amp_dsp::DualIRLoader::A);
}

TEST_F (AmpEditorCabinetTest, CancelledChooserFolderOrMissingFileChangesNothing)
{
    // Slot A gets a user file and B keeps its stock cabinet, so the results below are tried
    // against both kinds of source.
    editor->getPanel().handleChosenFile (amp_dsp::DualIRLoader::A, wav);
    editor->getPanel().timerCallback();
    const auto before = statusLines();

    const std::pair<const char*, juce::File> results[] { { "cancelled", juce::File() },
                                                         { "folder", folder },
                                                         { "missing file", folder.getChildFile ("gone.wav") } };
    for (const auto& [what, result] : results)
    {
        editor->getPanel().handleChosenFile (amp_dsp::DualIRLoader::A, result);
        editor->getPanel().handleChosenFile (amp_dsp::DualIRLoader::B, result);
        editor->getPanel().timerCallback();

        EXPECT_EQ (statusLines(), before) << what;
        EXPECT_EQ (processor.getIrLoader().getSourceName (amp_dsp::DualIRLoader::A), "Closet 2x12.wav") << what;
        EXPECT_EQ (processor.getIrLoader().getSourceName (amp_dsp::DualIRLoader::B), "1x12 Open Ceramic") << what;
    }
}

} // namespace
