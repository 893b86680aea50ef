#include "tools/cli/StateFile.h"

#include "framework/processor/AmpPluginProcessorBase.h"
#include "framework/processor/SavedState.h"

namespace ostravel_cli
{

juce::Result StateFile::restore (juce::AudioProcessor& processor, const juce::File& file)
{
    juce::MemoryBlock block;
    if (! file.existsAsFile() || ! file.loadFileAsData (block))
        return juce::Result::fail ("cannot read state file '" + file.getFullPathName() + "'");

    if (auto* amp = dynamic_cast<amp_ui::AmpPluginProcessorBase*> (&processor))
        if (! amp_ui::SavedState::read (block.getData(), (int) block.getSize(), amp->apvts).tree.isValid())
            return juce::Result::fail ("'" + file.getFullPathName() + "' is not an Ostravel state file");

    processor.setStateInformation (block.getData(), (int) block.getSize());
    return juce::Result::ok();
}

juce::Result StateFile::save (juce::AudioProcessor& processor, const juce::File& file)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);

    juce::TemporaryFile temporary (file);
    if (! temporary.getFile().replaceWithData (block.getData(), block.getSize())
        || ! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("cannot write state file '" + file.getFullPathName() + "'");

    return juce::Result::ok();
}

} // namespace ostravel_cli
