/*
 * Answers a plug-in's calls into its host and keeps what it asked for as flags and a timer table.
 * The plug-in gets static function tables through getExtension, and each callback that needs the
 * instance finds it through host_data. Nothing is acted on inside a callback: runMainThread later
 * serves timers and callback requests, while restart and latency flags wait until the owner takes
 * them.
 */
#include "ClapHost.h"

#include <juce_events/juce_events.h>

#include <cstring>
#include <iostream>

const clap_host_log ClapHost::log {
    [] (const clap_host*, clap_log_severity severity, const char* message)
    {
        std::cout << "plug-in log (" << (int) severity << "): " << message << std::endl;
    }
};

// The main-thread answer is constant because one thread does everything; the audio-thread answer
// follows setProcessing, so it must be true around calls that CLAP reserves for the audio thread.
const clap_host_thread_check ClapHost::threadCheck {
    [] (const clap_host*) { return true; },
    [] (const clap_host* host) { return from (host).processing; }
};

const clap_host_latency ClapHost::latency {
    [] (const clap_host* host) { from (host).latencyChanged = true; }
};

const clap_host_params ClapHost::params {
    [] (const clap_host*, clap_param_rescan_flags) {},
    [] (const clap_host*, clap_id, clap_param_clear_flags) {},
    [] (const clap_host*) {}
};

const clap_host_state ClapHost::state {
    [] (const clap_host*) {}
};

const clap_host_timer_support ClapHost::timerSupport {
    [] (const clap_host* host, juce::uint32 periodMs, clap_id* timerId)
    {
        auto& self = from (host);
        *timerId = self.nextTimerId++;
        self.timerPeriods[*timerId] = periodMs;
        return true;
    },
    [] (const clap_host* host, clap_id timerId) { return from (host).timerPeriods.erase (timerId) == 1; }
};

const clap_host_audio_ports ClapHost::audioPorts {
    [] (const clap_host*, juce::uint32) { return false; },
    [] (const clap_host*, juce::uint32) {}
};

ClapHost::ClapHost()
{
    host.clap_version = CLAP_VERSION;
    // The callbacks cast this pointer back to the ClapHost, so the object must stay at its address
    // while a plug-in holds get().
    host.host_data = this;
    host.name = "ostravel-clap-host";
    host.vendor = "Ostravel";
    host.url = "https://ostravel.audio";
    host.version = "1.0.0";
    host.get_extension = getExtension;
    host.request_restart = [] (const clap_host* h) { from (h).restartRequested = true; };
    host.request_process = [] (const clap_host*) {};
    host.request_callback = [] (const clap_host* h) { from (h).callbackRequested = true; };
}

const void* ClapHost::getExtension (const clap_host*, const char* id)
{
    const std::pair<const char*, const void*> extensions[] {
        { CLAP_EXT_LOG, &log },
        { CLAP_EXT_THREAD_CHECK, &threadCheck },
        { CLAP_EXT_LATENCY, &latency },
        { CLAP_EXT_PARAMS, &params },
        { CLAP_EXT_STATE, &state },
        { CLAP_EXT_TIMER_SUPPORT, &timerSupport },
        { CLAP_EXT_AUDIO_PORTS, &audioPorts },
    };

    // Compared by content, since the plug-in's id strings live in another binary at other
    // addresses.
    for (const auto& [name, extension] : extensions)
        if (std::strcmp (name, id) == 0)
            return extension;

    return nullptr;
}

void ClapHost::attach (const clap_plugin* plugin)
{
    attached = plugin;
    // Timers belong to the plug-in that registered them. Restart and latency flags are left as
    // they are.
    timerPeriods.clear();
    callbackRequested = false;
}

void ClapHost::runMainThread (int milliseconds)
{
    const auto* timers = attached != nullptr
                             ? static_cast<const clap_plugin_timer_support*> (attached->get_extension (attached, CLAP_EXT_TIMER_SUPPORT))
                             : nullptr;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    do
    {
        // A plug-in that keeps its message queue in a window of this thread (Windows) is served
        // by this process's own message loop; one that asks for timers (Linux) by its timers.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        if (timers != nullptr)
            for (const auto& timer : std::map<clap_id, juce::uint32> (timerPeriods))
                timers->on_timer (attached, timer.first);

        // The flag is cleared before the call, so a request made inside on_main_thread survives
        // for the next pass.
        if (std::exchange (callbackRequested, false) && attached != nullptr)
            attached->on_main_thread (attached);
    } while (juce::Time::getMillisecondCounter() < end);
}
