#include "framework/editor/IrStatusText.h"

namespace amp_ui
{

juce::String IrStatusText::describe (const juce::String& slotPrefix, const amp_dsp::DualIRLoader::Status& status)
{
    using Notice = amp_dsp::DualIRLoader::Notice;
    const auto rate = juce::String (status.sampleRate) + " Hz";

    switch (status.notice)
    {
        case Notice::sessionCopy:    return slotPrefix + status.sourceName + " (" + rate + ", session copy)";
        case Notice::fileMissing:    return slotPrefix + "missing " + status.noticeFileName + " (" + status.sourceName + " plays)";
        case Notice::fileUnreadable: return slotPrefix + "cannot read " + status.noticeFileName + " (" + status.sourceName + " plays)";
        case Notice::none:           break;
    }

    // Until it has been read, a user file is not shown as loaded.
    if (status.loadingFile)
        return slotPrefix + "loading " + status.sourceName + "...";

    return slotPrefix + status.sourceName + " (" + rate + ")";
}

} // namespace amp_ui
