#pragma once

#include "framework/dsp/DualIRLoader.h"

namespace amp_ui
{

/** The text of a cabinet slot's status line: what plays and its rate, and what became of a user
    file that could not be used, with what plays instead. */
struct IrStatusText
{
    /** slotPrefix is the line's opening, such as "IR A: ". */
    static juce::String describe (const juce::String& slotPrefix, const amp_dsp::DualIRLoader::Status& status);
};

} // namespace amp_ui
