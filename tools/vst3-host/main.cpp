// A small VST3 host of our own, on JUCE's plug-in hosting, for checking a built plug-in the way a
// host uses it: on Windows under Wine, where no other host is at hand, and beside the CLAP host,
// which must render as it does.
//
//   ostravel-vst3-host smoke PLUGIN.vst3 IN.wav [--editor] [--write OUT.wav]
//       loads the plug-in, renders IN (mono or stereo) through it in 128-sample blocks at the
//       file's rate, checks the output is finite and not silent, writes it to OUT with --write,
//       round-trips the state and, with --editor, opens the editor on the desktop; exits 1 with
//       a FAIL line at the first failure.

#include "tools/host-checks/HostChecks.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{

using host_checks::require;
using host_checks::blockSize;

constexpr int expectedEditorWidth = 940;
constexpr int expectedEditorHeight = 560;

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::File& bundle, double sampleRate)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle.getFullPathName());
    require (! found.isEmpty(), "the bundle " + bundle.getFileName() + " holds a VST3 plug-in");

    juce::String error;
    auto instance = format.createInstanceFromDescription (*found.getFirst(), sampleRate, blockSize, error);
    require (instance != nullptr, "the plug-in loads" + (error.isEmpty() ? juce::String() : " (" + error + ")"));
    return instance;
}

/** Renders the input through the plug-in's two channels, a mono input on both. */
juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input, double sampleRate)
{
    plugin.prepareToPlay (sampleRate, blockSize);
    host_checks::waitWhilePrepared ([] (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); });
    const auto length = input.getNumSamples();
    juce::AudioBuffer<float> output (2, length);
    juce::AudioBuffer<float> block (juce::jmax (2, plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < length; start += blockSize)
    {
        const auto count = juce::jmin (blockSize, length - start);
        block.setSize (block.getNumChannels(), count, false, false, true);
        block.clear();

        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, input, juce::jmin (channel, input.getNumChannels() - 1), start, count);

        plugin.processBlock (block, midi);

        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, start, block, channel, 0, count);
    }

    plugin.releaseResources();
    return output;
}

std::vector<float> parameterValues (juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;
    for (auto* parameter : plugin.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

void checkStateRoundTrip (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock saved;
    plugin.getStateInformation (saved);
    require (saved.getSize() > 0, "the plug-in saves a state");
    const auto before = parameterValues (plugin);

    for (auto* parameter : plugin.getParameters())
        parameter->setValueNotifyingHost (1.0f - parameter->getValue());

    plugin.setStateInformation (saved.getData(), (int) saved.getSize());
    const auto after = parameterValues (plugin);
    auto same = before.size() == after.size();
    for (size_t i = 0; same && i < before.size(); ++i)
        same = std::abs (before[i] - after[i]) < 1.0e-6f;

    require (same, "restoring the saved state brings back all " + juce::String ((int) before.size()) + " parameters");
}

void openEditor (juce::AudioPluginInstance& plugin)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    require (editor != nullptr, "the plug-in opens its editor");
    require (editor->getWidth() == expectedEditorWidth && editor->getHeight() == expectedEditorHeight,
             "the editor is " + juce::String (editor->getWidth()) + "x" + juce::String (editor->getHeight()));

    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
    require (editor->isShowing(), "the editor shows on the desktop");
    // A moment more on screen, for a screenshot taken from outside.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1500);
    editor.reset();
}

int smoke (const juce::StringArray& args)
{
    double sampleRate = 48000.0;
    const auto input = host_checks::readWav (juce::File::getCurrentWorkingDirectory().getChildFile (args[2]), sampleRate);
    auto plugin = loadPlugin (juce::File::getCurrentWorkingDirectory().getChildFile (args[1]), sampleRate);

    std::cout << plugin->getName() << ": " << plugin->getParameters().size() << " parameters" << std::endl;
    const auto output = render (*plugin, input, sampleRate);
    host_checks::checkAudio (output);

    if (const auto at = args.indexOf ("--write"); at > 0 && at + 1 < args.size())
        host_checks::writeWav (juce::File::getCurrentWorkingDirectory().getChildFile (args[at + 1]), output, sampleRate);

    std::cout << "latency " << plugin->getLatencySamples() << " samples" << std::endl;
    checkStateRoundTrip (*plugin);

    if (args.contains ("--editor"))
        openEditor (*plugin);

    return 0;
}

} // namespace

int main (int argc, char* argv[])
{
    return host_checks::runHostCommand (argc, argv, "smoke", 3, smoke,
                                        "ostravel-vst3-host smoke PLUGIN.vst3 IN.wav [--editor] [--write OUT.wav]");
}
