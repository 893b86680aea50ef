/*
 * Records which file and audio a cabinet slot plays and hands them back to the loader later, so a
 * slot can return to an earlier choice.
 */
#include "framework/processor/CabinetSource.h"

#include "framework/processor/ParameterIDs.h"

namespace amp_ui
{

CabinetSource CabinetSource::of (AmpPluginProcessorBase& processor, amp_dsp::DualIRLoader::Slot slot)
{
    const auto& loader = processor.getIrLoader();
    return { loader.getFilePath (slot), loader.getFileAudio (slot) };
}

void CabinetSource::restoreTo (AmpPluginProcessorBase& processor, amp_dsp::DualIRLoader::Slot slot) const
{
    // The stock index is not part of the record: restoring uses the parameter's value at that
    // moment.
    if (filePath.isEmpty())
    {
        processor.applyStockChoice (slot);
        return;
    }

    const auto* stock = processor.apvts.getRawParameterValue (slot == amp_dsp::DualIRLoader::B ? ParameterIDs::irBStock
                                                                                              : ParameterIDs::irAStock);
    processor.getIrLoader().restoreFile (slot, filePath, audio, stock != nullptr ? (int) stock->load() : 0);
}

} // namespace amp_ui
