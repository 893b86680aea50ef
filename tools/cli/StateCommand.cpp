/*
 * Prints what a state file holds as tab-separated lines: three for each of the two cabinet slots,
 * then one for each ranged parameter. StateFile::read turns the file into a state block, and
 * SavedState::read gives access to its paths, embedded audio and value tree, from which the
 * helpers make their text. The processor supplies the expected state type and the parameter list;
 * the state is not restored into it, so values come from the tree.
 */
#include "tools/cli/StateCommand.h"

#include "tools/cli/CommandLineTool.h"
#include "tools/cli/ParameterText.h"
#include "tools/cli/StateFile.h"
#include "framework/dsp/ImpulseLoudness.h"
#include "framework/dsp/ImpulseWavReader.h"
#include "framework/editor/IrStatusText.h"
#include "framework/processor/SavedState.h"
#include "product/cabinets/StockCabinet.h"
#include "product/processor/VeskerAmpProcessor.h"

namespace ostravel_cli
{

namespace
{
    juce::String shownPath (const juce::String& path)
    {
        return path.isEmpty() ? juce::String ("(stock cabinet)") : path;
    }

    // A refusal is told first, so "none" is left for a slot with neither refusal nor audio. One
    // channel of 24000 samples at 48000 Hz ends in "(0.500 s)".
    juce::String shownAudio (const amp_ui::SavedState::EmbeddedAudio& embedded)
    {
        if (embedded.refusal.isNotEmpty())
            return "refused: " + embedded.refusal;

        if (embedded.audio == nullptr)
            return "none";

        const auto& samples = embedded.audio->samples;
        return "embedded, " + juce::String (samples.getNumChannels()) + (samples.getNumChannels() == 1 ? " channel, " : " channels, ")
             + juce::String (embedded.audio->sampleRate, 0) + " Hz, " + juce::String (samples.getNumSamples()) + " samples ("
             + juce::String (samples.getNumSamples() / embedded.audio->sampleRate, 3) + " s)";
    }

    /** The gain the slot's user response plays at, from the audio the state carries or else
        from the file it names, as the loader would find it. */
    juce::String shownGain (const amp_ui::SavedState& state, amp_ui::SavedState::Slot slot)
    {
        // Embedded audio goes before the path; the file is read just when the state carries no
        // audio.
        auto audio = state.embeddedAudio (slot).audio;
        if (audio == nullptr && state.path (slot).isNotEmpty())
        {
            auto fromFile = std::make_shared<amp_dsp::ImpulseAudio>();
            // A file that cannot be read leaves audio null, which ends as "none" below.
            if (amp_dsp::ImpulseWavReader::readFile (state.path (slot), *fromFile) == amp_dsp::ImpulseWavReader::Outcome::read)
                audio = std::move (fromFile);
        }

        if (audio == nullptr)
            return "none";

        // The gain is a linear factor, turned into decibels for display: 0.5 gives about -6.02 dB.
        // An empty result means no gain could be matched.
        const auto gain = amp_dsp::ImpulseLoudness::matchingGain (*audio, amp_dsp::ImpulseLoudness::stockEnergy (amp_dsp::stockCabinetImpulse));
        return gain.has_value() ? amp_ui::IrStatusText::gainText (20.0 * std::log10 (*gain)) : juce::String ("refused: no sound in the guitar band");
    }

    juce::String storedValue (const juce::ValueTree& tree, const juce::RangedAudioParameter& parameter)
    {
        // A missing child is an invalid tree without properties, so one test covers both a missing
        // entry and an entry without a value.
        const auto child = tree.getChildWithProperty ("id", parameter.getParameterID());
        if (! child.hasProperty ("value"))
            return "(default)";

        const auto value = (float) (double) child.getProperty ("value");
        auto text = ParameterText::number (value);

        // getText takes a normalised value, hence the conversion; a floating parameter shows the
        // bare number.
        if (ParameterText::kindOf (parameter) != ParameterText::Kind::floating)
            text << " (" << parameter.getText (parameter.convertTo0to1 (value), 64) << ")";

        return text;
    }
}

int runStateCommand (const juce::StringArray& arguments, std::ostream& out, std::ostream& err)
{
    if (arguments.size() != 1 || arguments[0].startsWith ("--"))
    {
        reportError (err, "state expects one FILE");
        return usageError;
    }

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (arguments[0]);
    VeskerAmpProcessor processor;
    juce::MemoryBlock block;
    if (const auto readFile = StateFile::read (file, processor, block); readFile.failed())
    {
        reportError (err, "state: " + readFile.getErrorMessage());
        return failure;
    }

    const auto state = amp_ui::SavedState::read (block.getData(), (int) block.getSize(), processor.apvts);

    for (const auto slot : { amp_ui::SavedState::Slot::A, amp_ui::SavedState::Slot::B })
    {
        const auto* name = amp_ui::SavedState::slotName (slot);
        out << "ir" << name << "Path\t" << shownPath (state.path (slot)) << "\n"
            << "ir" << name << "Audio\t" << shownAudio (state.embeddedAudio (slot)) << "\n"
            << "ir" << name << "Gain\t" << shownGain (state, slot) << "\n";
    }

    // The cast gives access to the ID and range that storedValue needs; other parameters are
    // passed over.
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            out << ranged->getParameterID() << "\t" << ranged->getName (64) << "\t" << storedValue (state.tree, *ranged) << "\n";

    return success;
}

} // namespace ostravel_cli
