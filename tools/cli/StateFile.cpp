#include "tools/cli/StateFile.h"

#include "tools/cli/output/AtomicOutputFile.h"

#include "framework/presets/PresetFile.h"

namespace ostravel_cli
{

juce::Result StateFile::read (const juce::File& file, const amp_ui::AmpPluginProcessorBase& processor, juce::MemoryBlock& block)
{
    juce::MemoryBlock image;
    if (! file.existsAsFile() || ! file.loadFileAsData (image))
        return juce::Result::fail ("cannot read state file '" + file.getFullPathName() + "'");

    amp_ui::PresetFile contents;
    if (amp_ui::PresetFile::read (image.getData(), image.getSize(), processor.apvts.state.getType(), contents).failed())
        return juce::Result::fail ("'" + file.getFullPathName() + "' is not an Ostravel state file");

    block = contents.toStateBlock();
    return juce::Result::ok();
}

juce::Result StateFile::restore (amp_ui::AmpPluginProcessorBase& processor, const juce::File& file)
{
    juce::MemoryBlock block;
    if (const auto readFile = read (file, processor, block); readFile.failed())
        return readFile;

    processor.setStateInformation (block.getData(), (int) block.getSize());
    return juce::Result::ok();
}

juce::Result StateFile::save (juce::AudioProcessor& processor, const juce::File& file)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);

    return AtomicOutputFile::write (file, false, "state file", block.getData(), block.getSize());
}

} // namespace ostravel_cli
