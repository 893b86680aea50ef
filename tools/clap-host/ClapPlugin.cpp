/*
 * Drives one plug-in instance through the CLAP C API, turning refused calls into failures or false
 * results. The constructor creates and initialises it and looks up its extensions; activate must
 * come before process or render, and selectPortConfig needs it inactive. Parameter changes wait in
 * pendingChanges until process hands them over as events. Calls that belong to the audio thread
 * are bracketed by setProcessing on the shared ClapHost, which must outlive this object.
 */
#include "ClapPlugin.h"

#include "tools/host-checks/HostChecks.h"

#include <cstdint>

using host_checks::require;

namespace
{

// Presents the queued changes as a CLAP event list without copying them. The list's ctx points at
// this object, so both it and the vector must stay alive and unchanged until the plug-in's process
// call returns.
struct InputEvents
{
    const std::vector<clap_event_param_value>& events;

    clap_input_events list() const
    {
        return { const_cast<InputEvents*> (this),
                 [] (const clap_input_events* in) { return (juce::uint32) static_cast<const InputEvents*> (in->ctx)->events.size(); },
                 [] (const clap_input_events* in, juce::uint32 index)
                 {
                     // Points at the header inside the full event; the plug-in reads the header's
                     // type and casts back to the parameter event.
                     return &static_cast<const InputEvents*> (in->ctx)->events[index].header;
                 } };
    }
};

// Accepts and drops whatever the plug-in sends out, so it never sees a full queue.
const clap_output_events ignoredOutput { nullptr, [] (const clap_output_events*, const clap_event_header*) { return true; } };

} // namespace

ClapPlugin::ClapPlugin (const ClapLibrary& library, ClapHost& hostToUse, const char* pluginId)
    : host (hostToUse)
{
    plugin = library.pluginFactory().create_plugin (&library.pluginFactory(), host.get(), pluginId);
    require (plugin != nullptr, juce::String ("the factory creates ") + pluginId);
    // Attached before init, because attach empties the timer table: done afterwards, it would drop
    // timers that the plug-in registers while initialising.
    host.attach (plugin);
    require (plugin->init (plugin), "the plug-in initialises");

    // Looked up only after init, as CLAP requires. Each one is mandatory, so the other methods use
    // these pointers without a null check.
    audioPorts = extension<clap_plugin_audio_ports> (CLAP_EXT_AUDIO_PORTS);
    audioPortsConfig = extension<clap_plugin_audio_ports_config> (CLAP_EXT_AUDIO_PORTS_CONFIG);
    params = extension<clap_plugin_params> (CLAP_EXT_PARAMS);
    state = extension<clap_plugin_state> (CLAP_EXT_STATE);
    latency = extension<clap_plugin_latency> (CLAP_EXT_LATENCY);
    presetLoad = extension<clap_plugin_preset_load> (CLAP_EXT_PRESET_LOAD);
}

ClapPlugin::~ClapPlugin()
{
    // CLAP wants a plug-in inactive before destroy. The host is detached last, so that
    // runMainThread no longer calls into a destroyed instance.
    deactivate();
    plugin->destroy (plugin);
    host.attach (nullptr);
}

template <typename Extension>
const Extension* ClapPlugin::extension (const char* id) const
{
    const auto* found = static_cast<const Extension*> (plugin->get_extension (plugin, id));
    require (found != nullptr, juce::String ("the plug-in has the extension ") + id);
    return found;
}

void ClapPlugin::activate (double sampleRate, juce::uint32 maximumBlock)
{
    // The minimum block is 1 frame because the last block of a render can be any length up to the
    // maximum.
    require (plugin->activate (plugin, sampleRate, 1, maximumBlock), "the plug-in activates at " + juce::String (sampleRate) + " Hz");
    host.setProcessing (true);
    require (plugin->start_processing (plugin), "it starts processing");
    host.setProcessing (false);
    active = true;
}

void ClapPlugin::deactivate()
{
    // Makes a repeated call, or one before activate, do nothing; the destructor relies on this.
    if (! std::exchange (active, false))
        return;

    host.setProcessing (true);
    plugin->stop_processing (plugin);
    host.setProcessing (false);
    plugin->deactivate (plugin);
}

void ClapPlugin::process (juce::AudioBuffer<float>& block)
{
    jassert (block.getNumChannels() == 2);
    // CLAP's buffers are not const-qualified; the plug-in writes the output channels only.
    auto** channels = const_cast<float**> (block.getArrayOfWritePointers());
    // Input and output share the same channel pointers, so processing is in place. With
    // inputChannels at 1 the plug-in is shown only the first channel as input, yet still writes
    // two.
    clap_audio_buffer input { channels, nullptr, inputChannels, 0, 0 };
    clap_audio_buffer output { channels, nullptr, 2, 0, 0 };
    const InputEvents events { pendingChanges };
    const auto inputEvents = events.list();

    // The null is the transport, meaning a free-running host; the two ones are the input and
    // output port counts.
    const clap_process process { steadyTime, (juce::uint32) block.getNumSamples(), nullptr,
                                 &input, &output, 1, 1, &inputEvents, &ignoredOutput };
    host.setProcessing (true);
    const auto status = plugin->process (plugin, &process);
    host.setProcessing (false);
    if (status == CLAP_PROCESS_ERROR)
        throw host_checks::Failure { "the plug-in processes the block at sample " + juce::String (steadyTime) };
    // Reached only when the block succeeded: a failed one keeps its queued changes and its start
    // time. With 128-sample blocks the time runs 0, 128, 256, and it carries on across a
    // deactivate and activate.
    steadyTime += block.getNumSamples();
    pendingChanges.clear();
}

juce::AudioBuffer<float> ClapPlugin::render (const juce::AudioBuffer<float>& input)
{
    const auto length = input.getNumSamples();
    juce::AudioBuffer<float> output (2, length);
    juce::AudioBuffer<float> block (2, host_checks::blockSize);

    for (int start = 0; start < length; start += host_checks::blockSize)
    {
        // The last block takes the remainder: 300 samples in blocks of 128 give counts of 128, 128
        // and 44.
        const auto count = juce::jmin (host_checks::blockSize, length - start);
        // The final true avoids reallocating, so a shorter last block reuses the memory; old
        // contents need not be kept, as both channels are filled below.
        block.setSize (2, count, false, false, true);

        // The channels past the plug-in's input are cleared, so that reading one shows.
        for (int channel = 0; channel < 2; ++channel)
            if (channel < (int) inputChannels)
                block.copyFrom (channel, 0, input, juce::jmin (channel, input.getNumChannels() - 1), start, count);
            else
                block.clear (channel, 0, count);

        process (block);

        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, start, block, channel, 0, count);
    }

    return output;
}

std::vector<juce::uint32> ClapPlugin::portChannels (bool inputs) const
{
    std::vector<juce::uint32> channels;
    for (juce::uint32 i = 0; i < audioPorts->count (plugin, inputs); ++i)
    {
        clap_audio_port_info info {};
        require (audioPorts->get (plugin, i, inputs, &info), "the plug-in describes its audio port " + juce::String (i));
        channels.push_back (info.channel_count);
    }
    return channels;
}

std::vector<clap_audio_ports_config> ClapPlugin::portConfigs() const
{
    std::vector<clap_audio_ports_config> configs (audioPortsConfig->count (plugin));
    for (juce::uint32 i = 0; i < configs.size(); ++i)
        require (audioPortsConfig->get (plugin, i, &configs[i]), "the plug-in describes its port configuration " + juce::String (i));
    return configs;
}

bool ClapPlugin::selectPortConfig (clap_id id)
{
    jassert (! active);
    if (! audioPortsConfig->select (plugin, id))
        return false;

    // The new channel count comes from the ports themselves, since process and render depend on
    // it. A refused selection returns above and leaves the old count in place.
    const auto inputs = portChannels (true);
    require (inputs.size() == 1 && (inputs[0] == 1 || inputs[0] == 2), "the plug-in has one mono or stereo input");
    inputChannels = inputs[0];
    return true;
}

clap_param_info ClapPlugin::parameter (const juce::String& name) const
{
    for (juce::uint32 i = 0; i < params->count (plugin); ++i)
    {
        clap_param_info info {};
        // A parameter whose info can't be read is skipped, and the first of several with the same
        // name wins.
        if (params->get_info (plugin, i, &info) && name == info.name)
            return info;
    }

    throw host_checks::Failure { "the plug-in has a parameter named " + name };
}

double ClapPlugin::parameterValue (clap_id id) const
{
    double value = 0.0;
    require (params->get_value (plugin, id, &value), "the plug-in reports a parameter's value");
    return value;
}

juce::String ClapPlugin::valueText (clap_id id, double value) const
{
    char text[256] {};
    // A value the plug-in can't put into words gives an empty string rather than a failure, unlike
    // textValue.
    return params->value_to_text (plugin, id, value, text, sizeof (text)) ? juce::String::fromUTF8 (text) : juce::String();
}

double ClapPlugin::textValue (clap_id id, const juce::String& text) const
{
    double value = 0.0;
    require (params->text_to_value (plugin, id, text.toRawUTF8(), &value), "the plug-in reads the text " + text.quoted());
    return value;
}

void ClapPlugin::setParameter (const clap_param_info& parameter, double value)
{
    clap_event_param_value event {};
    // Time 0 puts the change at the first sample of the next block. Several changes share that
    // time and keep the order in which they were set.
    event.header = { sizeof (event), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
    event.param_id = parameter.id;
    event.cookie = parameter.cookie;
    // In CLAP -1 is a wildcard, so the four fields together address the parameter globally and not
    // a single note.
    event.note_id = -1;
    event.port_index = -1;
    event.channel = -1;
    event.key = -1;
    event.value = value;
    pendingChanges.push_back (event);
}

std::pair<juce::uint32, juce::uint32> ClapPlugin::editorSize()
{
   #if JUCE_WINDOWS
    const auto* api = CLAP_WINDOW_API_WIN32;
   #else
    const auto* api = CLAP_WINDOW_API_X11;
   #endif
    // Fetched here and not in the constructor, so a plug-in without an editor fails only when its
    // size is asked for.
    const auto* gui = extension<clap_plugin_gui> (CLAP_EXT_GUI);
    require (gui->is_api_supported (plugin, api, false), juce::String ("the editor embeds in ") + api + " windows");
    require (gui->create (plugin, api, false), "the plug-in makes its editor");
    juce::uint32 width = 0, height = 0;
    const auto sized = gui->get_size (plugin, &width, &height);
    // Destroyed before the size is checked, so a failure doesn't leave the editor open.
    gui->destroy (plugin);
    require (sized, "the editor has a size");
    return { width, height };
}

bool ClapPlugin::loadBuiltInPreset (const juce::String& loadKey)
{
    // Presets inside the plug-in have no path, so the location is null and the load key alone
    // picks one.
    return presetLoad->from_location (plugin, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, loadKey.toRawUTF8());
}

juce::MemoryBlock ClapPlugin::saveState() const
{
    juce::MemoryOutputStream stream;
    const clap_ostream out { &stream, [] (const clap_ostream* s, const void* data, std::uint64_t size)
                             {
                                 // CLAP expects the number of bytes written, or -1 on an error.
                                 return static_cast<juce::MemoryOutputStream*> (s->ctx)->write (data, (size_t) size)
                                            ? (std::int64_t) size : (std::int64_t) -1;
                             } };
    require (state->save (plugin, &out), "the plug-in saves its state");
    return stream.getMemoryBlock();
}

bool ClapPlugin::loadState (const juce::MemoryBlock& saved)
{
    // The false makes the stream read the caller's block directly, which is enough because loading
    // ends before this returns.
    juce::MemoryInputStream stream (saved, false);
    const clap_istream in { &stream, [] (const clap_istream* s, void* data, std::uint64_t size)
                            {
                                // Once the block is used up, read gives 0, which CLAP takes as the
                                // end of the stream.
                                return (std::int64_t) static_cast<juce::MemoryInputStream*> (s->ctx)->read (data, (int) size);
                            } };
    return state->load (plugin, &in);
}
