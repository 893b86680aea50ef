// A small VST3 host of our own, on JUCE's plug-in hosting, for checking a built plug-in the way a
// host uses it: on Windows under Wine, where no other host is at hand.
//
//   ostravel-vst3-host smoke PLUGIN.vst3 IN.wav [--editor]
//       loads the plug-in, renders IN (mono or stereo) through it in 128-sample blocks at the
//       file's rate, checks the output is finite and not silent, round-trips the state and, with
//       --editor, opens the editor on the desktop; exits 1 with a FAIL line at the first failure.

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <iostream>

namespace
{

constexpr int blockSize = 128;
constexpr int expectedEditorWidth = 940;
constexpr int expectedEditorHeight = 560;

struct Failure
{
    juce::String what;
};

void require (bool condition, const juce::String& what)
{
    if (! condition)
        throw Failure { what };

    std::cout << "ok: " << what << std::endl;
}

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

juce::AudioBuffer<float> readWav (const juce::File& file, double& sampleRate)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    require (reader != nullptr, "the input " + file.getFileName() + " reads as WAV");

    juce::AudioBuffer<float> samples ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&samples, 0, samples.getNumSamples(), 0, true, true);
    sampleRate = reader->sampleRate;
    return samples;
}

/** Renders the input through the plug-in's two channels, a mono input on both. */
juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input, double sampleRate)
{
    plugin.prepareToPlay (sampleRate, blockSize);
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

void checkAudio (const juce::AudioBuffer<float>& output)
{
    auto finite = true;
    auto peak = 0.0f;
    auto sumOfSquares = 0.0;

    for (int channel = 0; channel < output.getNumChannels(); ++channel)
    {
        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            const auto sample = output.getSample (channel, i);
            finite = finite && std::isfinite (sample);
            peak = juce::jmax (peak, std::abs (sample));
            sumOfSquares += (double) sample * sample;
        }
    }

    const auto rms = std::sqrt (sumOfSquares / juce::jmax (1, output.getNumChannels() * output.getNumSamples()));
    std::cout << "peak " << peak << ", rms " << rms << std::endl;
    require (finite, "every output sample is finite");
    require (peak > 1.0e-3f, "the output is not silent");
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
    const auto input = readWav (juce::File::getCurrentWorkingDirectory().getChildFile (args[2]), sampleRate);
    auto plugin = loadPlugin (juce::File::getCurrentWorkingDirectory().getChildFile (args[1]), sampleRate);

    std::cout << plugin->getName() << ": " << plugin->getParameters().size() << " parameters" << std::endl;
    checkAudio (render (*plugin, input, sampleRate));
    std::cout << "latency " << plugin->getLatencySamples() << " samples" << std::endl;
    checkStateRoundTrip (*plugin);

    if (args.contains ("--editor"))
        openEditor (*plugin);

    return 0;
}

} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    try
    {
        if (args[0] == "smoke" && args.size() >= 3)
            return smoke (args);
    }
    catch (const Failure& failure)
    {
        std::cout << "FAIL: " << failure.what << std::endl;
        return 1;
    }

    std::cerr << "usage: ostravel-vst3-host smoke PLUGIN.vst3 IN.wav [--editor]\n";
    return 2;
}
