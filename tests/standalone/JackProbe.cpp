// A small JACK client for the end-to-end test: it plays a sine into the audio inputs of a
// client, records that client's first two audio outputs, and writes what it sent and what came
// back as interleaved 32-bit floats (sent, first output, second output) for each frame. The
// sine goes into every input, or only into the one numbered by [input] (1 the first).
//
// Usage: ostravel_jack_probe <client> <output file> [seconds] [frequency] [amplitude] [timeout] [input]

#include <jack/jack.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{

// State shared between main and JACK's process thread. main fills it before activation, the
// callback owns it while the client is active, and main reads the recording after the client is
// closed.
struct Probe
{
    jack_port_t* send = nullptr;
    jack_port_t* receive = nullptr;
    jack_port_t* receiveSecond = nullptr;
    double phaseIncrement = 0.0;
    double phase = 0.0;
    float amplitude = 0.5f;
    // Frames to play before recording starts, which leaves time for the connections and for the
    // target to settle.
    size_t settleFrames = 0;
    size_t framesSeen = 0;
    // Sized in full by main, so the callback writes in place and does not allocate. The size of
    // sent is the length of the recording.
    std::vector<float> sent, received, receivedSecond;
    size_t recorded = 0;
    // Atomic because the callback sets it while main polls it.
    std::atomic<bool> done { false };
};

// Runs once per JACK cycle on JACK's own thread. It plays the sine and, once settled, records what
// was sent next to what arrived at the same frame, so a delay round the loop shows up as an offset
// between the columns.
int process (jack_nframes_t numFrames, void* arg)
{
    auto& probe = *static_cast<Probe*> (arg);
    // Port buffers are fetched anew in each cycle, as JACK may hand out other addresses next time.
    auto* out = static_cast<float*> (jack_port_get_buffer (probe.send, numFrames));
    const auto* in = static_cast<const float*> (jack_port_get_buffer (probe.receive, numFrames));
    const auto* inSecond = static_cast<const float*> (jack_port_get_buffer (probe.receiveSecond, numFrames));

    for (jack_nframes_t i = 0; i < numFrames; ++i)
    {
        out[i] = probe.amplitude * (float) std::sin (probe.phase);
        // Wrapping at one turn keeps the phase small, so its precision does not fade during a long
        // run. At 220 Hz and 48 kHz it advances by about 0.0288 per frame.
        probe.phase = std::fmod (probe.phase + probe.phaseIncrement, 2.0 * M_PI);

        // framesSeen is counted in the left operand so that it advances on all frames. The size
        // check stops the writing when the vectors are full, while the sine plays on.
        if (probe.framesSeen++ >= probe.settleFrames && probe.recorded < probe.sent.size())
        {
            probe.sent[probe.recorded] = out[i];
            probe.received[probe.recorded] = in[i];
            probe.receivedSecond[probe.recorded] = inSecond[i];

            if (++probe.recorded == probe.sent.size())
                probe.done.store (true);
        }
    }

    return 0;
}

std::string regexEscaped (const std::string& text)
{
    std::string escaped;

    for (auto c : text)
    {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold for non-ASCII bytes.
        if (! std::isalnum ((unsigned char) c))
            escaped += '\\';

        escaped += c;
    }

    return escaped;
}

// Lists a client's audio ports of one direction. The leading ^ and the closing colon make the
// owner's name match whole: amp finds neither amp2:in nor my_amp:in. No match gives an empty list.
std::vector<std::string> portsOf (jack_client_t* client, const std::string& owner, unsigned long flags)
{
    std::vector<std::string> names;

    if (const char** ports = jack_get_ports (client, ("^" + regexEscaped (owner) + ":").c_str(), JACK_DEFAULT_AUDIO_TYPE, flags))
    {
        for (auto** p = ports; *p != nullptr; ++p)
            names.emplace_back (*p);

        // The array belongs to the caller and is freed with JACK's own function, after the names
        // have been copied.
        jack_free (ports);
    }

    return names;
}

using Clock = std::chrono::steady_clock;

int fail (const char* message)
{
    std::fprintf (stderr, "ostravel_jack_probe: %s\n", message);
    return 1;
}

} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
        return fail ("usage: ostravel_jack_probe <client> <output file> [seconds] [frequency] [amplitude] [timeout] [input]");

    const std::string target = argv[1];
    const std::string outputPath = argv[2];
    const double seconds = argc > 3 ? std::atof (argv[3]) : 1.0;
    const double frequency = argc > 4 ? std::atof (argv[4]) : 220.0;
    const float amplitude = argc > 5 ? (float) std::atof (argv[5]) : 0.5f;
    const double timeout = argc > 6 ? std::atof (argv[6]) : 15.0;
    const int onlyInput = argc > 7 ? std::atoi (argv[7]) : 0;
    // One deadline for all three waits: the server, the target's ports and the recording. The
    // timeout must therefore also cover the half second of settling and the recorded seconds.
    const auto deadline = Clock::now() + std::chrono::duration<double> (timeout);

    jack_client_t* client = nullptr;

    while (client == nullptr)
    {
        jack_status_t status {};
        // JackNoStartServer keeps this call from launching a server of its own; the loop retries
        // in case the expected one is still starting.
        client = jack_client_open ("ostravel_probe", JackNoStartServer, &status);

        if (client == nullptr)
        {
            if (Clock::now() > deadline)
                return fail ("no JACK server answered");

            std::this_thread::sleep_for (std::chrono::milliseconds (100));
        }
    }

    std::vector<std::string> targetInputs, targetOutputs;

    // The target may still be registering its ports, so both lists are read again until neither is
    // empty.
    while (targetInputs.empty() || targetOutputs.empty())
    {
        targetInputs = portsOf (client, target, JackPortIsInput);
        targetOutputs = portsOf (client, target, JackPortIsOutput);

        if (targetInputs.empty() || targetOutputs.empty())
        {
            if (Clock::now() > deadline)
            {
                jack_client_close (client);
                return fail (("the client " + target + " has no audio ports").c_str());
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (100));
        }
    }

    const auto rate = (double) jack_get_sample_rate (client);
    Probe probe;
    probe.phaseIncrement = 2.0 * M_PI * frequency / rate;
    probe.amplitude = amplitude;
    probe.settleFrames = (size_t) (0.5 * rate);
    // At 48 kHz one second gives 48000 frames, recorded after 24000 frames of settling.
    probe.sent.assign ((size_t) (seconds * rate), 0.0f);
    probe.received.assign (probe.sent.size(), 0.0f);
    probe.receivedSecond.assign (probe.sent.size(), 0.0f);
    probe.send = jack_port_register (client, "send", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    probe.receive = jack_port_register (client, "receive", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    probe.receiveSecond = jack_port_register (client, "receive_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);

    if (probe.send == nullptr || probe.receive == nullptr || probe.receiveSecond == nullptr)
        return fail ("could not register the probe's ports");

    // The callback and all of the probe's fields must be set before activation, since process may
    // run at once afterwards.
    jack_set_process_callback (client, process, &probe);

    if (jack_activate (client) != 0)
        return fail ("could not activate the probe");

    if (onlyInput > (int) targetInputs.size())
        return fail ("the client has no such input");

    // Connections come after activation because JACK refuses them for an inactive client. The
    // argument counts from 1, so 2 selects targetInputs[1], and 0 selects all inputs.
    for (size_t i = 0; i < targetInputs.size(); ++i)
        if (onlyInput == 0 || (int) i + 1 == onlyInput)
            jack_connect (client, jack_port_name (probe.send), targetInputs[i].c_str());

    jack_connect (client, targetOutputs.front().c_str(), jack_port_name (probe.receive));
    // With a single output, receive_2 stays unconnected and JACK supplies silence, so the third
    // column is zero.
    if (targetOutputs.size() > 1)
        jack_connect (client, targetOutputs[1].c_str(), jack_port_name (probe.receiveSecond));

    while (! probe.done.load() && Clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (20));

    // Ends the callback before main reads the vectors or the probe goes out of scope.
    jack_deactivate (client);
    jack_client_close (client);

    if (! probe.done.load())
        return fail ("timed out before the recording was complete");

    auto* file = std::fopen (outputPath.c_str(), "wb");

    if (file == nullptr)
        return fail ("could not write the recording");

    for (size_t i = 0; i < probe.sent.size(); ++i)
    {
        // Twelve bytes per frame, in the machine's byte order and without a header.
        const float frame[3] { probe.sent[i], probe.received[i], probe.receivedSecond[i] };
        std::fwrite (frame, sizeof (float), 3, file);
    }

    std::fclose (file);
    std::printf ("recorded %zu frames from %s at %.0f Hz\n", probe.sent.size(), targetOutputs.front().c_str(), rate);
    return 0;
}
