#pragma once

#include "framework/dsp/IRLoaderWorker.h"
#include "framework/dsp/ImpulseAudio.h"
#include "framework/dsp/StockImpulse.h"
#include "framework/dsp/convolution/PartitionedConvolver.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

namespace amp_dsp
{

/** The cabinet section: two impulse-response slots, A and B, each convolving the signal with a
    stock cabinet or a user WAV file, blended, with slot B's polarity switchable and a bypass back
    to the dry signal.

    Files are read, brought to the device rate and installed in a spare convolver by the worker
    thread that all loaders share (IRLoaderWorker), which sleeps while no loader has work. The
    audio thread only takes a finished convolver through an atomic hand-off word per slot: at
    once for a slot's first response (and the first after a rate change), with a 20 ms
    equal-power crossfade after that. It takes no lock, allocates nothing and never waits.

    A user file that the user chooses and that cannot be read leaves the slot as it was, saying so in
    its status. A file named by a saved state is kept whatever becomes of it, and plays from the
    audio the state carried when the file is gone.

    Threads: setStock, loadFile, restoreFile and the getters on the message thread (any thread but
    the audio thread); prepare and reset on the host's preparing thread while no block is processed;
    process and the three setters on the audio thread.
*/
class DualIRLoader : private IRLoaderWorker::Client
{
public:
    enum Slot { A = 0, B = 1 };

    /** What a slot's status line has to say besides the name and rate of what plays. */
    enum class Notice
    {
        none,
        sessionCopy,    // a restored user file plays from the audio its saved state carried
        fileMissing,    // no user file at the path: the slot plays what it played, or its stock cabinet
        fileUnreadable, // the user file is no WAV the loader can use: the same
        fileSilent      // the user file holds no sound in the guitar band to bring to the stock level: the same
    };

    struct Status
    {
        juce::String sourceName;      // what plays, or is about to
        int sampleRate = 48000;       // of the response last installed
        Notice notice = Notice::none;
        juce::String noticeFileName;  // the user file a notice is about
        bool loadingFile = false;     // a user file has been asked for and is not read yet
        std::optional<double> gainDecibels;  // what a playing user file is scaled by to the stock level
    };

    /** Joins the shared worker, which starts with the first loader. Stock cabinets come from the
        lookup; without one, stock requests fail like unreadable files. */
    explicit DualIRLoader (StockImpulseLookup stockImpulses = nullptr);
    ~DualIRLoader() override;

    void setStock (Slot slot, int index);
    /** A user's choice: does nothing unless the file exists (a folder is no file). A file that
        cannot be read leaves the slot as it was and says so in its status. */
    void loadFile (Slot slot, const juce::File& file);
    /** A user file named by a saved state, with the audio the state carried for it, if any. The
        slot keeps the path whatever becomes of it, so that the session recovers once the file is
        back. It plays the file when the file reads as the saved audio (or there is none), else
        the saved audio, else the stock cabinet of the index given. */
    void restoreFile (Slot slot, const juce::String& path, SharedImpulseAudio savedAudio, int stockIndex);

    /** The user file's full path, or empty text while the slot plays a stock cabinet. */
    juce::String getFilePath (Slot slot) const;
    /** The user file's audio as read (or as the saved state carried it), null while it has none. */
    SharedImpulseAudio getFileAudio (Slot slot) const;
    juce::String getSourceName (Slot slot) const;
    /** The rate of the file last installed in the slot, rounded; 48000 before any. */
    int getIrSampleRate (Slot slot) const;
    Status getStatus (Slot slot) const;

    /** 0 plays slot A only, 1 slot B only. */
    void setBlend (float value);
    void setBypass (bool on);
    void setPhaseInvert (bool on);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (juce::dsp::AudioBlock<float>& block);
    /** For a mono input on two outputs, with the loader prepared for one channel: channel 0 of
        the two-channel block is the input and gets the result. Returns true when a stereo
        response played in the block (live or crossfading): channel 1 then holds the second
        channel of the result; otherwise channel 1 is left alone, and the result is mono. */
    bool processMonoInput (juce::dsp::AudioBlock<float>& block);

    /** For offline use (command line, tests), never on the audio thread: waits until the worker
        has finished with the latest request of both slots, installed or, when it could not be
        read, dropped. The worker loads nothing before the first prepare. False on time-out. */
    bool waitUntilLoaded (int timeoutMs);

private:
    enum SwapState { Steady = 0, Ready = 1, Crossfading = 2 };

    struct Source
    {
        bool isFile = false;
        int stockIndex = 0;             // for a user file: the stock cabinet that stands in for it
        juce::String filePath;
        SharedImpulseAudio audio;       // a user file's audio, once known
        bool fallsBackToStock = false;  // a restored file that cannot be used leaves the stock cabinet playing
    };

    /** What became of a request: what the slot plays, says and keeps once it is done. */
    struct Outcome
    {
        bool playable = false;        // false: a file that could not be read, and nothing to play instead
        juce::String name;            // of what plays
        Notice notice = Notice::none;
        Source source;                // the request, with a user file's audio as read
        std::optional<double> gainDecibels;  // for a user file that plays
    };

    struct SlotState
    {
        PartitionedConvolver convolvers[2];
        int activeIndex = 0;
        std::atomic<int> swapState { Steady };
        std::atomic<int> irSampleRate { 48000 };
        bool hasImpulse = false;
        std::atomic<bool> switchWithoutFade { true };
        int fadePosition = 0;
        int crossfadeLength = 960;
        juce::AudioBuffer<float> wetBuffer;
        juce::AudioBuffer<float> fadeBuffer;

        bool requestPending = false;
        Source requested;
        Source current;   // the latest asked for: saved in the state, reloaded after a rate change
        Source lastGood;  // what a user's file that cannot be read leaves the slot with
        juce::String sourceName { "Loading..." };
        juce::String installedName { "Loading..." };
        std::optional<double> gainDecibels, installedGainDecibels;
        Notice notice = Notice::none;
        juce::String noticeFileName;

        // Requests made and requests the worker is done with, for waitUntilLoaded.
        std::uint64_t requestsMade = 0;
        std::uint64_t requestsServed = 0;

        // A response the worker has built while the spare was still fading in: it goes into the
        // spare once the crossfade is over. Worker-owned, under installMutex.
        PartitionedConvolver staged;
        bool hasStaged = false;
        std::uint64_t stagedRequest = 0;
        int stagedSampleRate = 0;
        Outcome stagedOutcome;
    };

    struct Request
    {
        Source source;
        std::uint64_t number = 0;
    };

    struct Impulse
    {
        juce::AudioBuffer<float> buffer;
        double sampleRate = 0.0;
        juce::String name;
    };

    int serve() override;

    SlotState& slotState (Slot slot) noexcept;
    const SlotState& slotState (Slot slot) const noexcept;
    juce::String stockName (int index) const;
    static void request (SlotState& slot, const Source& source);
    static void say (SlotState& slot, Notice notice, const juce::String& filePath = {});

    void serveRequest (SlotState& slot);
    /** Reads what the request names into the impulse to play, if any; a user file scaled to
        the stock cabinets' level. */
    Outcome resolve (const Source& source, Impulse& impulse);
    /** A user file that cannot be used: its notice, and the stock cabinet for a restored one. */
    Outcome refuse (Outcome outcome, Notice notice, Impulse& impulse) const;
    /** Worker only. */
    std::optional<double> levelMatchingGain (const ImpulseAudio& audio);
    bool readStock (int index, Impulse& impulse) const;
    bool claimSpare (SlotState& slot);
    bool stage (SlotState& slot, Impulse& impulse, std::uint64_t requestNumber, Outcome outcome);
    bool installStaged (SlotState& slot);
    /** Done with a request; the outcome, when there is one, settles the slot unless a later
        request came meanwhile. Without one the request was dropped. */
    void finishRequest (SlotState& slot, std::uint64_t requestNumber, const Outcome* outcome);
    static void settle (SlotState& slot, const Outcome& outcome);

    /** With a mono input, the block's channel 0 is the input of a result in up to two channels. */
    bool processChunks (juce::dsp::AudioBlock<float>& block, bool monoInput) noexcept;
    /** Fills the slot's wet buffer from the dry chunk; returns how many of its channels hold the
        result (a mono response on a mono input gives one). A slot not heard over the chunk gives
        silence, its convolvers kept in step at little cost. */
    int processSlot (SlotState& slot, const juce::dsp::AudioBlock<float>& dry, bool heard) noexcept;
    static int fadeLength (const SlotState& slot) noexcept;
    static void endFadeIfDone (SlotState& slot) noexcept;

    SlotState slots[2];
    mutable std::mutex requestMutex;
    juce::dsp::ProcessSpec loaderSpec { 48000.0, 512, 2 };
    std::atomic<bool> isPrepared { false };
    juce::AudioBuffer<float> dryBuffer;
    juce::LinearSmoothedValue<float> blendSmoother { 0.0f };
    juce::LinearSmoothedValue<float> polaritySmoother { 1.0f };
    juce::LinearSmoothedValue<float> wetMixSmoother { 1.0f };

    const StockImpulseLookup stockLookup;
    // The stock cabinets' level, measured by the worker when it first needs it.
    std::optional<double> stockReferenceEnergy;
    // Held by the worker while it installs into a spare convolver and by prepare and reset, which
    // prepare and reset the same convolvers; never by the audio thread.
    std::mutex installMutex;
    std::condition_variable requestServed;
    // Set first thing in the destructor: long work on the worker gives up.
    std::atomic<bool> closing { false };
    // How long to wait before trying again to install behind a crossfade that has not ended.
    int installRetryMs = 0;
    const std::shared_ptr<IRLoaderWorker> worker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DualIRLoader)
};

} // namespace amp_dsp
