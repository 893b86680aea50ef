/*
 * Checks the editor and the product's static content against literal values. The fixture tests
 * build a fresh processor and editor, then read the panel's child components for order, bounds,
 * defaults and text. One of them also writes through the preamp box and then through the
 * parameter, to cover both directions of that link. The content tests call static functions and
 * need neither processor nor editor.
 */
#include "framework/editor/AmpEditorBase.h"
#include "product/editor/VeskerEditorContent.h"
#include "product/processor/VeskerAmpProcessor.h"
#include "tests/support/EditorProbe.h"

#include <gtest/gtest.h>

namespace
{
using test_support::EditorProbe;

using Rect = juce::Rectangle<int>;

/** A child as the user meets it: its kind and, for captions and buttons, its text. */
juce::String describe (juce::Component& child)
{
    // The casts also accept derived classes, so a customised slider still reads as "slider". A
    // label without text yields "label " with its trailing space, which the expected child list
    // contains.
    if (auto* label = dynamic_cast<juce::Label*> (&child))
        return "label " + label->getText();
    if (auto* button = dynamic_cast<juce::TextButton*> (&child))
        return "button " + button->getButtonText();
    if (dynamic_cast<juce::ComboBox*> (&child) != nullptr)
        return "box";
    if (dynamic_cast<juce::Slider*> (&child) != nullptr)
        return "slider";
    return "other";
}

class VeskerEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The caller owns the returned editor. A fatal failure in SetUp keeps the test body from
        // running, so face() can use a reference cast, which would throw on a wrong type.
        editor.reset (processor.createEditor());
        ASSERT_NE (dynamic_cast<amp_ui::AmpEditorBase*> (editor.get()), nullptr);
    }

    juce::Component& face() { return dynamic_cast<amp_ui::AmpEditorBase&> (*editor).getPanel(); }

    // Declared before the editor so that it is destroyed after it: a JUCE editor keeps a reference
    // to its processor.
    VeskerAmpProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

TEST_F (VeskerEditorTest, CreatesTheSharedEditorWithTheProductControlsInZOrder)
{
    // JUCE lists children back to front, so order is part of the check: the PREAMP caption comes
    // before its box, while an amplifier knob comes before its caption.
    const juce::StringArray expected {
        "label OVERSAMPLING", "box", "box",
        "label PREAMP", "box",
        "slider", "label GAIN", "slider", "label BASS", "slider", "label TREBLE", "slider", "label TOP CUT", "slider", "label MASTER",
        "slider", "label INPUT", "slider", "label GATE", "slider", "label POST HPF", "slider", "label POST LPF", "slider", "label OUTPUT",
        "button CAB BYPASS", "button PHASE INV B", "box", "box", "button Load IR A WAV...", "button Load IR B WAV...",
        "label ", "label ", "label IR BLEND (A <-> B)", "slider",
    };

    juce::StringArray children;
    for (auto* child : face().getChildren())
        children.add (describe (*child));

    EXPECT_EQ (children, expected);
    EXPECT_EQ (face().getBounds(), Rect (0, 0, 940, 560));
}

TEST_F (VeskerEditorTest, AmplifierPanelShowsPreampThenTheFiveKnobsIn147WideColumns)
{
    const EditorProbe probe (face());

    ASSERT_NE (probe.choice ("PREAMP"), nullptr);
    EXPECT_EQ (probe.label ("PREAMP")->getBounds(), Rect (36, 100, 131, 24));
    EXPECT_EQ (probe.choice ("PREAMP")->getBounds(), Rect (38, 173, 126, 30));

    // Columns start 147 apart: 181 + 147 = 328, and so on up to 769. Knobs are 135 wide, which
    // leaves gaps of 12. A caption at y 98 with height 22 ends at 120, where its knob begins.
    const std::pair<const char*, int> knobs[] { { "GAIN", 181 }, { "BASS", 328 }, { "TREBLE", 475 }, { "TOP CUT", 622 }, { "MASTER", 769 } };
    for (const auto& [caption, x] : knobs)
    {
        ASSERT_NE (probe.knob (caption), nullptr) << caption;
        EXPECT_EQ (probe.label (caption)->getBounds(), Rect (x, 98, 135, 22)) << caption;
        EXPECT_EQ (probe.knob (caption)->getBounds(), Rect (x, 120, 135, 134)) << caption;
    }
}

TEST_F (VeskerEditorTest, KnobsShowTheirParametersDefaults)
{
    const EditorProbe probe (face());
    const std::pair<const char*, double> defaults[] { { "GAIN", 5.5 }, { "BASS", 5.0 }, { "TREBLE", 6.0 }, { "TOP CUT", 2.5 }, { "MASTER", 6.2 } };

    for (const auto& [caption, value] : defaults)
    {
        // Parameters hold floats, and 6.2 has no exact float form; the nearest is about 2e-7 away,
        // inside the tolerance.
        EXPECT_NEAR (probe.knob (caption)->getValue(), value, 1e-6) << caption;
        EXPECT_DOUBLE_EQ (probe.knob (caption)->getMaximum(), 10.0) << caption;
    }
}

TEST_F (VeskerEditorTest, PreampBoxSetsTheChannelAndFollowsHostChanges)
{
    auto* box = EditorProbe (face()).choice ("PREAMP");
    auto* channel = processor.apvts.getParameter ("vesker_channel");
    ASSERT_NE (box, nullptr);

    EXPECT_EQ (box->getItemText (0), "Pentode");
    // JUCE reserves item ID 0 for no selection, so IDs run one above the parameter's index: ID 1
    // is value 0, ID 2 is value 1.
    EXPECT_EQ (box->getItemId (0), 1);
    EXPECT_EQ (box->getItemText (1), "Dual Triode");
    EXPECT_EQ (box->getItemId (1), 2);
    EXPECT_EQ (box->getText(), "Dual Triode");

    // Synchronous notification runs the box's listeners before the call returns, so the parameter
    // can be read at once, without a message loop.
    box->setSelectedId (1, juce::sendNotificationSync);  // the user picks "Pentode"
    EXPECT_EQ (processor.apvts.getRawParameterValue ("vesker_channel")->load(), 0.0f);
    EXPECT_EQ (channel->getCurrentValueAsText(), "Pentode");

    channel->setValueNotifyingHost (channel->convertTo0to1 (1.0f));  // the host picks index 1
    EXPECT_EQ (box->getText(), "Dual Triode");
}

TEST (VeskerEditorContent, TitleAndSubtitleReadAsTheProductDescribesItself)
{
    EXPECT_EQ (VeskerEditorContent::title(), "OSTRAVEL");

    const juce::juce_wchar bullet = 0x2022;
    const auto separator = juce::String ("  ") + juce::String::charToString (bullet) + "  ";
    EXPECT_EQ (VeskerEditorContent::subtitle(),
               "EL84 Class-A Crunch" + separator + "Pentode / Dual-Triode Preamp" + separator + "Post-PI High Cut" + separator + "Zero-NFB Breakup");

    juce::Array<juce::juce_wchar> outsideAscii;
    for (auto p = VeskerEditorContent::subtitle().getCharPointer(); ! p.isEmpty(); ++p)
        if (*p > 127)
            outsideAscii.add (*p);
    // Each bullet has to arrive as one character. Were its three UTF-8 bytes read as separate
    // characters, this list would hold nine entries.
    EXPECT_EQ (outsideAscii, juce::Array<juce::juce_wchar> ({ bullet, bullet, bullet }));
}

TEST (VeskerEditorContent, ControlListIsTheChannelChoiceThenFiveKnobs)
{
    const std::tuple<const char*, const char*, bool> expected[] {
        { "vesker_channel", "PREAMP", true }, { "vesker_gain", "GAIN", false }, { "vesker_bass", "BASS", false },
        { "vesker_treble", "TREBLE", false }, { "vesker_top_cut", "TOP CUT", false }, { "vesker_master", "MASTER", false },
    };

    const auto controls = VeskerEditorContent::controls();
    ASSERT_EQ (controls.size(), std::size (expected));
    for (size_t i = 0; i < controls.size(); ++i)
    {
        const auto& [id, label, isChoice] = expected[i];
        EXPECT_EQ (controls[i].parameterID, id);
        EXPECT_EQ (controls[i].label, label);
        EXPECT_FALSE (controls[i].isToggle) << id;
        EXPECT_EQ (controls[i].isChoice, isChoice) << id;
    }
}

TEST (VeskerEditorContent, ThemeHoldsTheElevenColoursAndTheirDerivedShades)
{
    const auto theme = VeskerEditorContent::theme();
    const std::pair<juce::Colour, juce::uint32> fields[] {
        { theme.background, 0xff171210 }, { theme.ampPanel, 0xff3d1d16 }, { theme.ampPanelBorder, 0xffd4a24c },
        { theme.spare1, 0xffe0a84b }, { theme.accent, 0xffff7a24 }, { theme.knobBody, 0xff241512 },
        { theme.knobTrim, 0xffd4a24c }, { theme.knobPointer, 0xfffef0cc }, { theme.controlText, 0xfff7e8ce },
        { theme.spare2, 0xffc9b091 }, { theme.cabinetPanel, 0xff130f0e },
    };

    for (size_t i = 0; i < std::size (fields); ++i)
        EXPECT_EQ (fields[i].first.getARGB(), fields[i].second) << "field " << i + 1;

    // JUCE's darker() divides each colour channel by 1 + amount: green 0x7a is 122, and 122 / 1.15
    // gives 106, or 0x6a. brighter() shrinks the distance to 255 the same way: with 0.5, 255 - 133
    // / 1.5 gives 166, or 0xa6.
    EXPECT_EQ (theme.accent.darker (0.15f).getARGB(), 0xffdd6a1fu);
    EXPECT_EQ (theme.knobBody.brighter (0.22f).getARGB(), 0xff4b3f3cu);
    EXPECT_EQ (theme.knobBody.darker (0.35f).getARGB(), 0xff1a0f0du);
    EXPECT_EQ (theme.accent.brighter (0.5f).getARGB(), 0xffffa66du);
}

} // namespace
