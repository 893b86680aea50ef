#pragma once

#include "framework/dsp/DualIRLoader.h"

namespace amp_ui
{

/** The text of a cabinet slot's status line: what plays, its rate and, for a user file, the gain
    that brought it to the stock cabinets' level; and what became of a user file that could not
    be used, with what plays instead. */
struct IrStatusText
{
    /** slotPrefix is the line's opening, such as "IR A: ". */
    static juce::String describe (const juce::String& slotPrefix, const amp_dsp::DualIRLoader::Status& status);

    /** A gain to a tenth of a decibel, signed with a true minus: "−14.2 dB", "+3.0 dB", "0.0 dB". */
    static juce::String gainText (double decibels);
};

} // namespace amp_ui
