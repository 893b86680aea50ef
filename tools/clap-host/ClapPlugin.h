#pragma once

#include "ClapHost.h"
#include "ClapLibrary.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

/** One instance of the library's plug-in, created and initialised for as long as this lives,
    with the extensions a host needs to render through it, set its parameters and keep its state. */
class ClapPlugin
{
public:
    /** Fails (host_checks::Failure) when the library has no plug-in with this id or it does not
        initialise, or lacks the audio ports, parameters, state or latency extension. */
    ClapPlugin (const ClapLibrary& library, ClapHost& host, const char* pluginId);
    ~ClapPlugin();

    const clap_plugin_descriptor& descriptor() const { return *plugin->desc; }

    void activate (double sampleRate, juce::uint32 maximumBlock);
    void deactivate();

    /** Processes one block of two channels in place (the input its first channel alone while a
        mono input is in use); parameter changes set since the last block reach the plug-in as
        events at its first sample. */
    void process (juce::AudioBuffer<float>& block);

    /** Renders the input (a mono one on both channels of a stereo plug-in input) in
        host_checks::blockSize blocks. */
    juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input);

    juce::uint32 latencySamples() const { return latency->get (plugin); }

    /** The audio ports one way: their channel counts. */
    std::vector<juce::uint32> portChannels (bool inputs) const;

    /** The audio-port configurations the plug-in offers, in its order. */
    std::vector<clap_audio_ports_config> portConfigs() const;
    /** Selects a configuration while deactivated; the ports are read again after it. */
    bool selectPortConfig (clap_id id);

    /** The parameter of this name; fails if there is none. */
    clap_param_info parameter (const juce::String& name) const;
    juce::uint32 parameterCount() const { return params->count (plugin); }
    double parameterValue (clap_id id) const;
    juce::String valueText (clap_id id, double value) const;
    /** The value the plug-in reads a text as; fails when it reads none. */
    double textValue (clap_id id, const juce::String& text) const;

    /** Queued for the next processed block, with the parameter's cookie as hosts pass it. */
    void setParameter (const clap_param_info& parameter, double value);

    /** The size of the editor the plug-in makes for embedding in a window of this platform's
        kind; fails when it makes none. */
    std::pair<juce::uint32, juce::uint32> editorSize();

    /** Loads a preset the plug-in keeps inside itself, by the load key its preset discovery gave. */
    bool loadBuiltInPreset (const juce::String& loadKey);

    juce::MemoryBlock saveState() const;
    bool loadState (const juce::MemoryBlock& state);

private:
    template <typename Extension>
    const Extension* extension (const char* id) const;

    ClapHost& host;
    const clap_plugin* plugin = nullptr;
    const clap_plugin_audio_ports* audioPorts = nullptr;
    const clap_plugin_audio_ports_config* audioPortsConfig = nullptr;
    const clap_plugin_params* params = nullptr;
    const clap_plugin_state* state = nullptr;
    const clap_plugin_latency* latency = nullptr;
    const clap_plugin_preset_load* presetLoad = nullptr;
    std::vector<clap_event_param_value> pendingChanges;
    juce::int64 steadyTime = 0;
    juce::uint32 inputChannels = 2;
    bool active = false;

    JUCE_DECLARE_NON_COPYABLE (ClapPlugin)
};
