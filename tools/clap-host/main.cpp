// A small CLAP host of our own, on the CLAP C API alone, for checking the built CLAP plug-in the
// way a CLAP host uses it, on Linux and under Wine on Windows.
//
//   ostravel-clap-host check PLUGIN.clap IN.wav [--write OUT.wav] [--write-mono-in OUT.wav]
//                                               [--save-state FILE] [--preset NAME --save-preset-state FILE]
//       loads the plug-in, checks its descriptor, ports, port configurations, parameters and editor
//       size, renders IN (mono or stereo, on both channels) in 128-sample blocks at the file's rate
//       and checks the output is finite and not silent (writing it to OUT with --write; with
//       --write-mono-in, a second instance in its mono-in configuration renders IN's first channel
//       alone and writes that), changes the oversampling and sees the plug-in report its new
//       latency through a restart, and round-trips the state into a second instance (written to
//       FILE with --save-state); with --preset, loads that built-in preset by its load key and
//       writes the state it gives; exits 1 with a FAIL line at the first failure.

#include "ClapPlugin.h"

#include "tools/host-checks/HostChecks.h"

#include <algorithm>
#include <iostream>

namespace
{

using host_checks::require;

constexpr auto pluginId = "audio.ostravel.ostravel";
constexpr juce::uint32 expectedParameterCount = 18;
constexpr juce::uint32 expectedEditorWidth = 940;
constexpr juce::uint32 expectedEditorHeight = 560;
constexpr auto monoInConfigName = "Mono in, stereo out";

void checkDescription (const ClapPlugin& plugin)
{
    const auto& descriptor = plugin.descriptor();
    require (juce::String (descriptor.name) == "Ostravel", juce::String ("the plug-in is named ") + descriptor.name);

    juce::StringArray features;
    for (auto* const* feature = descriptor.features; feature != nullptr && *feature != nullptr; ++feature)
        features.add (*feature);
    require (features.contains (CLAP_PLUGIN_FEATURE_AUDIO_EFFECT) && features.contains (CLAP_PLUGIN_FEATURE_DISTORTION),
             "its features are " + features.joinIntoString (" "));

    require (plugin.portChannels (true) == std::vector<juce::uint32> { 2 }
                 && plugin.portChannels (false) == std::vector<juce::uint32> { 2 },
             "it has one stereo input and one stereo output");

    juce::StringArray configs;
    for (const auto& config : plugin.portConfigs())
        configs.add (juce::String (config.name) + " " + juce::String (config.main_input_channel_count) + ">"
                     + juce::String (config.main_output_channel_count));
    require (configs.joinIntoString ("|") == juce::String ("Stereo 2>2|") + monoInConfigName + " 1>2",
             "its port configurations are " + configs.joinIntoString ("|"));

    require (plugin.parameterCount() == expectedParameterCount, juce::String (plugin.parameterCount()) + " parameters");

    const auto oversampling = plugin.parameter ("Oversampling");
    juce::StringArray texts;
    for (auto value = oversampling.min_value; value <= oversampling.max_value; value += 1.0)
        texts.add (plugin.valueText (oversampling.id, value));
    require (texts.joinIntoString ("|") == "2x|4x|8x", "the oversampling reads " + texts.joinIntoString ("|"));
    require (juce::exactlyEqual (plugin.textValue (oversampling.id, "8x"), oversampling.max_value), "the text 8x reads as its last choice");
}

/** The plug-in's latency after the oversampling moves to its highest factor, once the plug-in
    has asked for the restart that brings it in. */
void checkLatencyChange (ClapPlugin& plugin, ClapHost& host, double sampleRate)
{
    const auto before = plugin.latencySamples();
    const auto oversampling = plugin.parameter ("Oversampling");
    plugin.setParameter (oversampling, oversampling.max_value);
    juce::AudioBuffer<float> block (2, host_checks::blockSize);
    block.clear();
    plugin.process (block);

    auto restart = false;
    for (int attempt = 0; attempt < 200 && ! restart; ++attempt)
    {
        host.runMainThread (10);
        restart = host.takeRestartRequest();
    }
    require (restart, "the plug-in asks for a restart once the oversampling changes");

    plugin.deactivate();
    plugin.activate (sampleRate, host_checks::blockSize);
    require (host.takeLatencyChange(), "it tells the host its latency changed");
    const auto after = plugin.latencySamples();
    require (after > before, "its latency grows from " + juce::String (before) + " to " + juce::String (after) + " samples");
}

void checkStateRoundTrip (const ClapPlugin& plugin, const ClapLibrary& library, const juce::File& stateFile)
{
    const auto saved = plugin.saveState();
    require (saved.getSize() > 0, "the state is not empty");
    const auto oversampling = plugin.parameter ("Oversampling").id;
    const auto expected = plugin.parameterValue (oversampling);

    ClapHost secondHost;
    ClapPlugin second (library, secondHost, pluginId);
    require (second.loadState (saved), "a second instance loads the state");
    require (juce::exactlyEqual (second.parameterValue (oversampling), expected), "it has the first one's oversampling");
    require (second.saveState() == saved, "it saves the same state again");

    if (stateFile != juce::File())
        require (stateFile.replaceWithData (saved.getData(), saved.getSize()), "the state is written to " + stateFile.getFileName());
}

/** A fresh instance in the mono-in, stereo-out configuration renders the input's first channel. */
void renderMonoIn (const ClapLibrary& library, const juce::AudioBuffer<float>& input, double sampleRate, const juce::File& file)
{
    ClapHost monoHost;
    ClapPlugin plugin (library, monoHost, pluginId);
    const auto configs = plugin.portConfigs();
    const auto monoIn = std::find_if (configs.begin(), configs.end(),
                                      [] (const auto& config) { return juce::String (config.name) == monoInConfigName; });
    require (monoIn != configs.end() && plugin.selectPortConfig (monoIn->id), juce::String ("the plug-in selects ") + monoInConfigName);
    require (plugin.portChannels (true) == std::vector<juce::uint32> { 1 }
                 && plugin.portChannels (false) == std::vector<juce::uint32> { 2 },
             "it then has one mono input and one stereo output");

    plugin.activate (sampleRate, host_checks::blockSize);
    host_checks::waitWhilePrepared ([&monoHost] (int milliseconds) { monoHost.runMainThread (milliseconds); });
    juce::AudioBuffer<float> mono (1, input.getNumSamples());
    mono.copyFrom (0, 0, input, 0, 0, input.getNumSamples());
    const auto output = plugin.render (mono);
    host_checks::checkAudio (output);
    host_checks::writeWav (file, output, sampleRate);
}

juce::String optionValue (const juce::StringArray& args, const juce::String& option)
{
    const auto at = args.indexOf (option);
    return at > 0 && at + 1 < args.size() ? args[at + 1] : juce::String();
}

juce::File optionalFile (const juce::StringArray& args, const juce::String& option)
{
    const auto path = optionValue (args, option);
    return path.isNotEmpty() ? juce::File::getCurrentWorkingDirectory().getChildFile (path) : juce::File();
}

void checkBuiltInPreset (ClapPlugin& plugin, const juce::String& name, const juce::File& stateFile)
{
    require (plugin.loadBuiltInPreset (name), "the plug-in loads its built-in preset " + name.quoted());
    require (! plugin.loadBuiltInPreset ("No Such Preset"), "it refuses a load key it never gave");

    const auto state = plugin.saveState();
    require (stateFile.replaceWithData (state.getData(), state.getSize()), "the preset's state is written to " + stateFile.getFileName());
}

int check (const juce::StringArray& args)
{
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    double sampleRate = 48000.0;
    const auto input = host_checks::readWav (cwd.getChildFile (args[2]), sampleRate);

    ClapHost host;
    const ClapLibrary library (cwd.getChildFile (args[1]));
    require (library.pluginFactory().get_plugin_count (&library.pluginFactory()) == 1, "the file holds one plug-in");
    ClapPlugin plugin (library, host, pluginId);
    checkDescription (plugin);
    const auto [width, height] = plugin.editorSize();
    require (width == expectedEditorWidth && height == expectedEditorHeight, "the editor is " + juce::String (width) + "x" + juce::String (height));

    plugin.activate (sampleRate, host_checks::blockSize);
    std::cout << "latency " << plugin.latencySamples() << " samples" << std::endl;
    host_checks::waitWhilePrepared ([&host] (int milliseconds) { host.runMainThread (milliseconds); });
    const auto output = plugin.render (input);
    host_checks::checkAudio (output);
    if (const auto file = optionalFile (args, "--write"); file != juce::File())
        host_checks::writeWav (file, output, sampleRate);

    if (const auto file = optionalFile (args, "--write-mono-in"); file != juce::File())
        renderMonoIn (library, input, sampleRate, file);

    checkLatencyChange (plugin, host, sampleRate);
    checkStateRoundTrip (plugin, library, optionalFile (args, "--save-state"));

    if (const auto preset = optionValue (args, "--preset"); preset.isNotEmpty())
        checkBuiltInPreset (plugin, preset, optionalFile (args, "--save-preset-state"));

    return 0;
}

} // namespace

int main (int argc, char* argv[])
{
    return host_checks::runHostCommand (argc, argv, "check", 3, check,
                                        "ostravel-clap-host check PLUGIN.clap IN.wav [--write OUT.wav] [--write-mono-in OUT.wav]"
                                        " [--save-state FILE]"
                                        " [--preset NAME --save-preset-state FILE]");
}
