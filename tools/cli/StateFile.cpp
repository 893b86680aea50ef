/*
 * Moves processor state between disk and memory. read accepts a file within the preset size limit,
 * parses it against the processor's state type and hands back a block in the form
 * setStateInformation takes. restore feeds that block to the processor, and save goes the other
 * way through an atomic write.
 */
#include "tools/cli/StateFile.h"

#include "tools/cli/output/AtomicOutputFile.h"

#include "framework/presets/PresetFile.h"
#include "framework/untrusted/UntrustedFile.h"

namespace ostravel_cli
{

juce::Result StateFile::read (const juce::File& file, const amp_ui::AmpPluginProcessorBase& processor, juce::MemoryBlock& block)
{
    const auto path = "'" + file.getFullPathName() + "'";
    const auto limitMb = juce::String (amp_ui::PresetFile::maximumSize / (1024 * 1024));

    juce::MemoryBlock image;
    if (const auto refusal = amp_ui::UntrustedFile::read (file, amp_ui::PresetFile::maximumSize, image); refusal != amp_ui::FileRefusal::none)
        return juce::Result::fail (refusal == amp_ui::FileRefusal::tooLarge ? path + " is larger than a state can be (" + limitMb + " MB)"
                                                                               : "cannot read state file " + path + ": " + amp_ui::describe (refusal));

    amp_ui::PresetFile contents;
    // The parser's standard text is cut off and just the detail after it is kept; if that text is
    // absent, nothing is added.
    if (const auto parsed = amp_ui::PresetFile::read (image.getData(), image.getSize(), processor.apvts.state.getType(), contents); parsed.failed())
        return juce::Result::fail (path + " is not an Ostravel state file"
                                   + parsed.getErrorMessage().fromFirstOccurrenceOf (amp_ui::PresetFile::notAPresetText, false, false));

    // Assigned on success alone, so a failed read leaves the caller's block as it was.
    block = contents.toStateBlock();
    return juce::Result::ok();
}

juce::Result StateFile::restore (amp_ui::AmpPluginProcessorBase& processor, const juce::File& file)
{
    juce::MemoryBlock block;
    // A file that fails its checks returns before the processor is touched.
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
