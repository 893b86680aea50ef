/*
 * Supplies the fixed text, colours and control list from which VeskerAmpProcessor::createEditor
 * builds the editor. The functions hold no state and build a fresh value at each call, so they can
 * be called in any order.
 */
#include "product/editor/VeskerEditorContent.h"

#include "product/processor/VeskerParameterIDs.h"

juce::String VeskerEditorContent::title()
{
    return "OSTRAVEL";
}

juce::String VeskerEditorContent::subtitle()
{
    // The separators are bullets (U+2022), so the text is read as UTF-8.
    return juce::String::fromUTF8 ("EL84 Class-A Crunch  \xe2\x80\xa2  Pentode / Dual-Triode Preamp  \xe2\x80\xa2  "
                                   "Post-PI High Cut  \xe2\x80\xa2  Zero-NFB Breakup");
}

amp_ui::AmpTheme VeskerEditorContent::theme()
{
    // The values are positional, so their order has to follow the fields of AmpTheme; two swapped
    // colours would still compile.
    return {
        juce::Colour (0xff171210),  // background
        juce::Colour (0xff3d1d16),  // ampPanel
        juce::Colour (0xffd4a24c),  // ampPanelBorder
        juce::Colour (0xffe0a84b),  // spare1
        juce::Colour (0xffff7a24),  // accent
        juce::Colour (0xff241512),  // knobBody
        juce::Colour (0xffd4a24c),  // knobTrim
        juce::Colour (0xfffef0cc),  // knobPointer
        juce::Colour (0xfff7e8ce),  // controlText
        juce::Colour (0xffc9b091),  // spare2
        juce::Colour (0xff130f0e),  // cabinetPanel
    };
}

std::vector<amp_ui::AmpKnobSpec> VeskerEditorContent::controls()
{
    // The IDs are the ones createParameterLayout registers, which ties each control to its
    // parameter.
    return {
        { VeskerParameterIDs::channel, "PREAMP", false, true },
        { VeskerParameterIDs::gain, "GAIN", false, false },
        { VeskerParameterIDs::bass, "BASS", false, false },
        { VeskerParameterIDs::treble, "TREBLE", false, false },
        { VeskerParameterIDs::topCut, "TOP CUT", false, false },
        { VeskerParameterIDs::master, "MASTER", false, false },
    };
}
