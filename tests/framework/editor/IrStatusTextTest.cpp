/*
 * Checks the status line of an impulse slot with a table of loader states and the exact text
 * expected for each, under one common prefix.
 */
#include "framework/editor/IrStatusText.h"

#include <gtest/gtest.h>

namespace
{
using Notice = amp_dsp::DualIRLoader::Notice;

TEST (IrStatusText, SaysWhatPlaysAndWhatBecameOfAUserFile)
{
    // A status below lists the name of what plays, its sample rate, the notice, the file the
    // notice is about, whether loading is under way and, in some entries, a level in dB; without a
    // level the text has no dB part.
    struct Case
    {
        amp_dsp::DualIRLoader::Status status;
        juce::String text;
    };
    // Negative levels are written with U+2212, not the ASCII hyphen.
    const auto minus = juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92"));

    // Levels round to one decimal: 3.06 reads +3.1, and -0.04 reads 0.0 without a sign. The last
    // entry is both loading and unreadable; the notice wins.
    const Case cases[] {
        { { "1x12 Open Alnico", 48000, Notice::none, {}, false }, "IR A: 1x12 Open Alnico (48000 Hz)" },
        { { "Closet 2x12.wav", 96000, Notice::none, {}, false }, "IR A: Closet 2x12.wav (96000 Hz)" },
        { { "Closet 2x12.wav", 48000, Notice::none, {}, false, -14.249 }, "IR A: Closet 2x12.wav (48000 Hz, " + minus + "14.2 dB)" },
        { { "Closet 2x12.wav", 48000, Notice::none, {}, false, 3.06 }, "IR A: Closet 2x12.wav (48000 Hz, +3.1 dB)" },
        { { "Closet 2x12.wav", 48000, Notice::none, {}, false, -0.04 }, "IR A: Closet 2x12.wav (48000 Hz, 0.0 dB)" },
        { { "Absurd.wav", 48000, Notice::none, {}, false, -758.5 }, "IR A: Absurd.wav (48000 Hz, " + minus + "758.5 dB)" },
        { { "Closet 2x12.wav", 48000, Notice::none, {}, true }, "IR A: loading Closet 2x12.wav..." },
        { { "Closet 2x12.wav", 44100, Notice::sessionCopy, "Closet 2x12.wav", false }, "IR A: Closet 2x12.wav (44100 Hz, session copy)" },
        { { "Closet 2x12.wav", 44100, Notice::sessionCopy, "Closet 2x12.wav", false, 2.0 }, "IR A: Closet 2x12.wav (44100 Hz, +2.0 dB, session copy)" },
        { { "1x12 Open Alnico", 48000, Notice::fileSilent, "Silence.wav", false }, "IR A: no sound in Silence.wav (1x12 Open Alnico plays)" },
        { { "1x12 Open Alnico", 48000, Notice::fileMissing, "Closet 2x12.wav", false }, "IR A: missing Closet 2x12.wav (1x12 Open Alnico plays)" },
        { { "1x12 Open Ceramic", 48000, Notice::fileUnreadable, "Broken.wav", true }, "IR A: cannot read Broken.wav (1x12 Open Ceramic plays)" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (amp_ui::IrStatusText::describe ("IR A: ", c.status), c.text) << c.text;
}

} // namespace
