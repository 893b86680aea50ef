// A small LV2 host that loads the plug-in through lilv, as hosts do, and counts how often the
// threads the plug-in starts wake while it is idle: 10 s processing silence in 128-sample blocks
// (declared maximum 8192) on a thread of the host's, then 10 s without processing. A thread's
// wake-ups are its voluntary and involuntary context switches from /proc/self/task/*/status; the
// host's own threads do not count. Exits 1 when either phase wakes more than 20 times a second.
//
// Usage: ostravel_lv2_idle_wakeups <bundle directory> <plug-in URI>

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int sampleRate = 48000;
constexpr int blockSize = 128;
constexpr int declaredMaximum = 8192;
constexpr int secondsPerPhase = 10;
constexpr long wakeUpsPerSecondAllowed = 20;

struct UridMap
{
    // The plug-in may map URIs from threads of its own while the host maps some too.
    std::mutex mutex;
    std::map<std::string, LV2_URID> ids;

    static LV2_URID map (LV2_URID_Map_Handle handle, const char* uri)
    {
        auto& self = *static_cast<UridMap*> (handle);
        const std::lock_guard<std::mutex> lock (self.mutex);
        // The number is worked out before the insertion, so the first URI gets 1. For a known URI
        // emplace inserts nothing and returns the entry already there.
        return self.ids.emplace (uri, (LV2_URID) self.ids.size() + 1).first->second;
    }
};

struct ThreadRecord
{
    std::string name;
    long switches = 0;
};

// The kernel's thread id, which is what the folder names in /proc/self/task are; std::thread::id
// could not be matched with them.
long currentThreadId() { return (long) syscall (SYS_gettid); }

// A snapshot of each thread's name and its context switches since it started, keyed by thread id.
// The map is empty if the task folder cannot be opened.
std::map<long, ThreadRecord> threadsOfThisProcess()
{
    std::map<long, ThreadRecord> threads;
    auto* dir = opendir ("/proc/self/task");
    if (dir == nullptr)
        return threads;

    while (auto* entry = readdir (dir))
    {
        // Skips "." and "..", leaving only folders named by a thread id, which std::stol below
        // relies on.
        if (entry->d_name[0] == '.')
            continue;

        const std::string base = std::string ("/proc/self/task/") + entry->d_name;
        ThreadRecord record;
        std::ifstream comm (base + "/comm");
        std::getline (comm, record.name);
        std::ifstream status (base + "/status");

        for (std::string line; std::getline (status, line);)
            if (line.rfind ("voluntary_ctxt_switches:", 0) == 0 || line.rfind ("nonvoluntary_ctxt_switches:", 0) == 0)
                record.switches += std::stol (line.substr (line.find (':') + 1));

        threads[std::stol (entry->d_name)] = record;
    }

    closedir (dir);
    return threads;
}

/** Wake-ups over the phase of the threads not in `excluded`, printed per thread. */
long countWakeUps (const char* phase, const std::set<long>& excluded, const std::function<void()>& during)
{
    // The counters run from each thread's start, so a phase is the difference of two snapshots.
    // Only threads alive at the end are listed.
    const auto before = threadsOfThisProcess();
    during();
    const auto after = threadsOfThisProcess();

    long total = 0;
    std::printf ("%s:\n", phase);

    for (const auto& [id, record] : after)
    {
        if (excluded.count (id) != 0)
            continue;

        // A thread that started during the phase has no earlier count, so all its switches belong
        // to the phase.
        const auto start = before.count (id) != 0 ? before.at (id).switches : 0;
        const auto wakeUps = record.switches - start;
        total += wakeUps;
        std::printf ("  thread %-8ld %-24s %6ld wake-ups\n", id, record.name.c_str(), wakeUps);
    }

    std::printf ("  total %ld in %d s: %.1f per second\n", total, secondsPerPhase, (double) total / secondsPerPhase);
    return total;
}
} // namespace

// Returns 0 when both phases stay within the limit, 1 when one does not, and 2 when the
// measurement could not be made, so a broken setup is not taken for a noisy plug-in.
int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: %s <bundle directory> <plug-in URI>\n", argv[0]);
        return 2;
    }

    // No editor is open: the plug-in's message thread finds no X display (JUCE would otherwise
    // try :0, which on a shared machine may be anyone's).
    setenv ("DISPLAY", ":65535", 1);

    // Taken before lilv loads the plug-in, so threads that appear later count as the plug-in's,
    // apart from the audio thread added below.
    std::set<long> hostThreads;
    for (const auto& [id, record] : threadsOfThisProcess())
        hostThreads.insert (id);

    auto* world = lilv_world_new();
    char bundlePath[PATH_MAX];
    if (realpath (argv[1], bundlePath) == nullptr)
    {
        std::fprintf (stderr, "no bundle at %s\n", argv[1]);
        return 2;
    }
    // realpath gives an absolute path with no slash at the end, and lilv needs one to treat the
    // URI as a bundle.
    auto* bundleUri = lilv_new_file_uri (world, nullptr, (std::string (bundlePath) + "/").c_str());
    lilv_world_load_bundle (world, bundleUri);
    auto* pluginUri = lilv_new_uri (world, argv[2]);
    const auto* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), pluginUri);

    if (plugin == nullptr)
    {
        std::fprintf (stderr, "no plug-in %s in %s\n", argv[2], argv[1]);
        return 2;
    }

    UridMap urids;
    LV2_URID_Map map { &urids, &UridMap::map };
    // The options hold this variable's address, so it has to live as long as the instance.
    const int32_t maximum = declaredMaximum;
    const LV2_Options_Option options[] {
        { LV2_OPTIONS_INSTANCE, 0, UridMap::map (&urids, LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t),
          UridMap::map (&urids, LV2_ATOM__Int), &maximum },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    const LV2_Feature mapFeature { LV2_URID__map, &map };
    // LV2_Feature carries its data as a plain void pointer, so the const has to be cast away.
    const LV2_Feature optionsFeature { LV2_OPTIONS__options, const_cast<LV2_Options_Option*> (options) };
    const LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    const LV2_Feature* features[] { &mapFeature, &optionsFeature, &boundedFeature, nullptr };

    auto* instance = lilv_plugin_instantiate (plugin, sampleRate, features);
    if (instance == nullptr)
    {
        std::fprintf (stderr, "the plug-in did not instantiate\n");
        return 2;
    }

    // Every port gets a buffer: audio and control ports silence, atom ports empty sequences.
    auto* audioClass = lilv_new_uri (world, LILV_URI_AUDIO_PORT);
    auto* atomClass = lilv_new_uri (world, LV2_ATOM__AtomPort);
    auto* outputClass = lilv_new_uri (world, LILV_URI_OUTPUT_PORT);
    std::vector<std::vector<float>> audio;
    // Sized for all ports at once and indexed by port number. Growing it later would move the
    // floats and leave connected ports with dangling pointers. The vectors of vectors may grow,
    // since moving an inner vector keeps its buffer.
    std::vector<float> controls (lilv_plugin_get_num_ports (plugin), 0.0f);
    std::vector<std::vector<uint64_t>> atoms;
    std::vector<LV2_Atom_Sequence*> atomOutputs;
    const auto sequenceType = UridMap::map (&urids, LV2_ATOM__Sequence);
    const auto chunkType = UridMap::map (&urids, LV2_ATOM__Chunk);

    for (uint32_t i = 0; i < lilv_plugin_get_num_ports (plugin); ++i)
    {
        const auto* port = lilv_plugin_get_port_by_index (plugin, i);

        if (lilv_port_is_a (plugin, port, audioClass))
        {
            // As long as the declared maximum, although the blocks run are shorter, because the
            // plug-in was told to expect up to that many samples.
            audio.emplace_back ((size_t) declaredMaximum, 0.0f);
            lilv_instance_connect_port (instance, i, audio.back().data());
        }
        else if (lilv_port_is_a (plugin, port, atomClass))
        {
            // 8192 words of 8 bytes make 65536 bytes, and 64-bit elements give the alignment atoms
            // need. A size of just the sequence body means no events.
            atoms.emplace_back (8192, 0);
            auto* sequence = reinterpret_cast<LV2_Atom_Sequence*> (atoms.back().data());
            sequence->atom.size = sizeof (LV2_Atom_Sequence_Body);
            sequence->atom.type = sequenceType;
            if (lilv_port_is_a (plugin, port, outputClass))
                atomOutputs.push_back (sequence);
            lilv_instance_connect_port (instance, i, sequence);
        }
        else
        {
            LilvNode* value = nullptr;
            // Only the default is asked for. A port without one gives null, which becomes 0 here
            // and which lilv_node_free accepts.
            lilv_port_get_range (plugin, port, &value, nullptr, nullptr);
            controls[i] = value != nullptr ? lilv_node_as_float (value) : 0.0f;
            lilv_node_free (value);
            lilv_instance_connect_port (instance, i, &controls[i]);
        }
    }

    lilv_instance_activate (instance);

    std::atomic<bool> processing { true };
    std::atomic<long> audioThread { 0 };
    // Plays the part of a host's audio thread. It captures locals of main by reference, so it must
    // be joined before they go.
    std::thread host ([&]
    {
        audioThread = currentThreadId();
        auto next = std::chrono::steady_clock::now();

        while (processing.load())
        {
            // Before each run an output port holds a chunk whose size is the room available, 65536
            // - 8 = 65528 bytes. The plug-in overwrites both fields with what it wrote, so they
            // have to be set again for every block.
            for (auto* sequence : atomOutputs)
            {
                sequence->atom.size = 8192 * sizeof (uint64_t) - sizeof (LV2_Atom);
                sequence->atom.type = chunkType;
            }
            lilv_instance_run (instance, blockSize);
            // 128 samples at 48000 Hz come to 2666 microseconds in whole numbers. Adding to a
            // fixed schedule keeps the time spent processing from stretching the period. The
            // product is worked out in int, which holds for blocks of up to 2147 samples.
            next += std::chrono::microseconds (1000000 * blockSize / sampleRate);
            std::this_thread::sleep_until (next);
        }
    });

    // Let the cabinets load and the parameter tree's timer back off, as after a session opens.
    std::this_thread::sleep_for (std::chrono::seconds (15));
    // The audio thread stored its id as its first step, long before this point. Its wake-ups are
    // the host's doing, one or more per block.
    auto excluded = hostThreads;
    excluded.insert (audioThread.load());

    const auto wait = [] { std::this_thread::sleep_for (std::chrono::seconds (secondsPerPhase)); };
    const auto whileProcessing = countWakeUps ("processing silence", excluded, wait);
    processing = false;
    // The thread has to be gone before the second phase, and before the instance is deactivated
    // and freed, since it may still be inside a run. The instance stays active while the second
    // phase is measured.
    host.join();
    const auto whileStopped = countWakeUps ("not processing", excluded, wait);

    // From the inside out: the instance first, then the nodes, and last the world they and the
    // plug-in belong to.
    lilv_instance_deactivate (instance);
    lilv_instance_free (instance);
    for (auto* node : { bundleUri, pluginUri, audioClass, atomClass, outputClass })
        lilv_node_free (node);
    lilv_world_free (world);

    // 20 a second over 10 seconds allows 200 for all the plug-in's threads together. Exactly 200
    // still passes, and each phase is held to the limit by itself.
    const auto limit = wakeUpsPerSecondAllowed * secondsPerPhase;
    if (whileProcessing > limit || whileStopped > limit)
    {
        std::printf ("FAILED: more than %ld wake-ups a second\n", wakeUpsPerSecondAllowed);
        return 1;
    }

    std::printf ("passed: at most %ld wake-ups a second\n", wakeUpsPerSecondAllowed);
    return 0;
}
