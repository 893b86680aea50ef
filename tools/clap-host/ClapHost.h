#pragma once

#include <clap/clap.h>
#include <juce_core/juce_core.h>

#include <map>

/** The host side of the CLAP API, for one plug-in instance at a time: the extensions a plug-in
    asks its host for, and a record of what the plug-in asked of it. Single-threaded: the main
    thread also processes, as an offline render does. */
class ClapHost
{
public:
    ClapHost();

    const clap_host* get() const { return &host; }

    /** The plug-in whose timers and main-thread callbacks this host runs. */
    void attach (const clap_plugin* plugin);

    /** Lets the plug-in's main-thread work run for a while: its timers, its callback requests
        and the message queue of this process. */
    void runMainThread (int milliseconds);

    /** While true, the plug-in is being called to process, as the audio thread does. */
    void setProcessing (bool isProcessing) { processing = isProcessing; }

    /** Whether the plug-in asked for a restart (deactivate and activate) since last asked. */
    bool takeRestartRequest() { return std::exchange (restartRequested, false); }

    /** Whether the plug-in told the host its latency changed since last asked. */
    bool takeLatencyChange() { return std::exchange (latencyChanged, false); }

private:
    static const void* getExtension (const clap_host* host, const char* id);
    static ClapHost& from (const clap_host* host) { return *static_cast<ClapHost*> (host->host_data); }

    clap_host host {};
    const clap_plugin* attached = nullptr;
    std::map<clap_id, juce::uint32> timerPeriods;
    clap_id nextTimerId = 1;
    bool processing = false;
    bool callbackRequested = false;
    bool restartRequested = false;
    bool latencyChanged = false;

    static const clap_host_log log;
    static const clap_host_thread_check threadCheck;
    static const clap_host_latency latency;
    static const clap_host_params params;
    static const clap_host_state state;
    static const clap_host_timer_support timerSupport;
    static const clap_host_audio_ports audioPorts;

    JUCE_DECLARE_NON_COPYABLE (ClapHost)
};
