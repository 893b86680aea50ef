/*
 * Builds the status line from the slot's status alone, keeping no state. The source name and the
 * rate with its optional gain are shared by several of the wordings, and the notice picks which
 * one is used.
 */
#include "framework/editor/IrStatusText.h"

namespace amp_ui
{

juce::String IrStatusText::gainText (double decibels)
{
    // Rounding to tenths comes before the sign is chosen, so the sign fits the digits shown:
    // -14.23 becomes -142 and reads 14.2 with a minus, while -0.04 becomes 0 and gets no sign.
    const auto rounded = juce::roundToInt (decibels * 10.0);
    const auto sign = rounded < 0 ? juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92")) : juce::String (rounded > 0 ? "+" : "");
    return sign + juce::String (std::abs (rounded) / 10.0, 1) + " dB";
}

juce::String IrStatusText::describe (const juce::String& slotPrefix, const amp_dsp::DualIRLoader::Status& status)
{
    using Notice = amp_dsp::DualIRLoader::Notice;
    // A user file says the gain that brought it to the stock cabinets' level.
    const auto rate = juce::String (status.sampleRate) + " Hz"
                    + (status.gainDecibels.has_value() ? ", " + gainText (*status.gainDecibels) : juce::String());

    // A notice outranks the loading state, which is looked at only when no case here has returned.
    switch (status.notice)
    {
        case Notice::sessionCopy:    return slotPrefix + status.sourceName + " (" + rate + ", session copy)";
        case Notice::fileMissing:    return slotPrefix + "missing " + status.noticeFileName + " (" + status.sourceName + " plays)";
        case Notice::fileUnreadable: return slotPrefix + "cannot read " + status.noticeFileName + " (" + status.sourceName + " plays)";
        case Notice::fileSilent:     return slotPrefix + "no sound in " + status.noticeFileName + " (" + status.sourceName + " plays)";
        case Notice::none:           break;
    }

    // Until it has been read, a user file is not shown as loaded.
    if (status.loadingFile)
        return slotPrefix + "loading " + status.sourceName + "...";

    return slotPrefix + status.sourceName + " (" + rate + ")";
}

} // namespace amp_ui
