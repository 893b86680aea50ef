/*
 * Plays two impulse responses side by side, one per slot, and loads new ones away from the audio
 * thread. A setter records a request under requestMutex and wakes the worker; serve then reads the
 * source, converts it to the prepared rate, stages it in a convolver of its own and swaps that
 * into the slot's spare place. The atomic swapState hands the spare over: the worker sets Ready,
 * processSlot turns that into Crossfading and, once the fade ends, back into Steady. Nothing is
 * loaded before prepare. Where both mutexes are needed, installMutex is taken before requestMutex.
 */
#include "framework/dsp/DualIRLoader.h"

#include "framework/dsp/ImpulseLoudness.h"
#include "framework/dsp/ImpulseWavReader.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

namespace amp_dsp
{

namespace
{
    constexpr int sincHalfWidth = 32;
    // A larger value lowers the window's side lobes, and with them the aliasing, at the price of a
    // wider transition band.
    constexpr double kaiserBeta = 8.5;

    /** Modified Bessel function of the first kind, order 0, by its power series. */
    double besselI0 (double x) noexcept
    {
        const auto half = x / 2.0;
        auto term = 1.0;
        auto sum = 1.0;

        for (int k = 1; k <= 24; ++k)
        {
            // The term is kept unsquared, as (x/2)^k / k!, and squared when added. For x = 2 the
            // sum runs 1 + 1 + 0.25 + 0.028 and so on, to about 2.28.
            term *= half / k;
            sum += term * term;

            if (term * term < sum * 1.0e-18)
                break;
        }

        return sum;
    }

    /** Windowed-sinc conversion from fileRate to targetRate (Kaiser-style window over 32 input
        samples either side); the cutoff sits at 0.96 of the lower Nyquist frequency, and each
        channel comes out mean-free, so that a changed length does not leave a DC step behind.
        Long files take seconds: closing the loader cuts the work short (empty result). */
    juce::AudioBuffer<float> resample (const juce::AudioBuffer<float>& input, double fileRate, double targetRate,
                                       const std::atomic<bool>& cancelled)
    {
        const auto inputLength = input.getNumSamples();
        const auto ratio = targetRate / fileRate;
        const auto outputLength = juce::jmax (1, (int) std::ceil (inputLength * ratio));
        // Measured against the file's own Nyquist frequency: 96 kHz to 48 kHz gives 0.48, while
        // 44.1 kHz to 48 kHz would give 1.045 and is held at 1.
        const auto cutoff = juce::jmin (1.0, 0.96 * ratio);
        // The cutoff factor brings the sinc sum to one, and the division by the ratio keeps the
        // response equally loud at its new length: from 48 kHz to 96 kHz there are twice as many
        // samples, each half as large.
        const auto gain = cutoff / ratio;
        const auto windowNorm = besselI0 (kaiserBeta);

        juce::AudioBuffer<float> output (input.getNumChannels(), outputLength);
        std::vector<double> channelOut ((size_t) outputLength);

        for (int channel = 0; channel < input.getNumChannels(); ++channel)
        {
            const auto* in = input.getReadPointer (channel);
            auto sum = 0.0;

            for (int j = 0; j < outputLength; ++j)
            {
                // Asked once per output sample, so a closing loader waits for 64 kernel steps at
                // most. The empty buffer is what stage recognises as a cancelled conversion.
                if (cancelled.load (std::memory_order_relaxed))
                    return {};

                const auto x = j / ratio;
                const auto centre = (int) std::floor (x);
                auto acc = 0.0;

                // For x = 100.5 the centre is 100 and k runs from 69 to 132, 64 samples placed
                // evenly around x. Clamping k to the file's ends treats everything outside it as
                // silence.
                for (int k = juce::jmax (0, centre - (sincHalfWidth - 1)); k <= juce::jmin (centre + sincHalfWidth, inputLength - 1); ++k)
                {
                    const auto d = x - k;
                    const auto u = d / sincHalfWidth;

                    // When x is a whole number, k = centre + 32 lies exactly on the window's edge
                    // and is left out.
                    if (std::abs (u) >= 1.0)
                        continue;

                    const auto a = juce::MathConstants<double>::pi * cutoff * d;
                    // At d = 0 the quotient would be 0 / 0, so its limit of 1 is used.
                    const auto sinc = std::abs (a) < 1.0e-12 ? 1.0 : std::sin (a) / a;
                    const auto window = besselI0 (kaiserBeta * std::sqrt (juce::jmax (0.0, 1.0 - u * u))) / windowNorm;
                    acc += window * (double) in[k] * sinc;
                }

                channelOut[(size_t) j] = acc * gain;
                sum += channelOut[(size_t) j];
            }

            const auto mean = sum / outputLength;
            auto* out = output.getWritePointer (channel);

            for (int j = 0; j < outputLength; ++j)
                out[j] = (float) (channelOut[(size_t) j] - mean);
        }

        return output;
    }

    /** The samples times the gain, multiplied in double: a gain far below 1 may be too small
        for a float, and its response's samples too large. */
    juce::AudioBuffer<float> scaled (const juce::AudioBuffer<float>& samples, double gain)
    {
        juce::AudioBuffer<float> result (samples.getNumChannels(), samples.getNumSamples());

        for (int channel = 0; channel < samples.getNumChannels(); ++channel)
        {
            const auto* in = samples.getReadPointer (channel);
            auto* out = result.getWritePointer (channel);

            for (int i = 0; i < samples.getNumSamples(); ++i)
                out[i] = (float) ((double) in[i] * gain);
        }

        return result;
    }

    /** A saved path may come from another system, so its name is taken after either separator. */
    juce::String fileNameOf (const juce::String& path)
    {
        if (juce::File::isAbsolutePath (path))
            return juce::File (path).getFileName();

        // A path such as C:\irs\cab.wav is not absolute on macOS or Linux; cutting after the last
        // slash and then after the last backslash still yields cab.wav. A bare name passes through
        // unchanged.
        return path.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);
    }

    bool namesExistingFile (const juce::String& path)
    {
        // The absolute check comes first because juce::File asserts on a relative path, which is
        // what a path saved on another system may look like here.
        return juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile();
    }
}

DualIRLoader::DualIRLoader (StockImpulseLookup stockImpulses)
    : stockLookup (stockImpulses),
      worker (IRLoaderWorker::shared())
{
    // Comes last, since the worker can reach the loader from here on and needs its members
    // complete.
    worker->add (*this);
}

DualIRLoader::~DualIRLoader()
{
    // Set before the removal so that a conversion under way gives up at its next output sample,
    // rather than running on for seconds.
    closing.store (true);
    worker->remove (*this);
}

DualIRLoader::SlotState& DualIRLoader::slotState (Slot slot) noexcept
{
    return slots[slot == B ? 1 : 0];
}

const DualIRLoader::SlotState& DualIRLoader::slotState (Slot slot) const noexcept
{
    return slots[slot == B ? 1 : 0];
}

juce::String DualIRLoader::stockName (int index) const
{
    return stockLookup != nullptr ? juce::String (stockLookup (index).name) : juce::String();
}

// The caller holds requestMutex. A request still pending is overwritten, so the latest one wins.
// The count gives each request its number, and a slot is idle when requestsServed has caught up
// with requestsMade.
void DualIRLoader::request (SlotState& slot, const Source& source)
{
    slot.requestPending = true;
    slot.requested = source;
    slot.current = source;
    ++slot.requestsMade;
}

void DualIRLoader::say (SlotState& slot, Notice notice, const juce::String& filePath)
{
    slot.notice = notice;
    // The file name is cleared along with the notice, so that no old name stays beside a status
    // that no longer concerns it.
    slot.noticeFileName = notice == Notice::none ? juce::String() : fileNameOf (filePath);
}

void DualIRLoader::setStock (Slot slot, int index)
{
    {
        const std::lock_guard<std::mutex> lock (requestMutex);
        auto& state = slotState (slot);
        Source stock;
        stock.stockIndex = index;
        request (state, stock);
        // A stock choice becomes the state to return to at once. loadFile leaves lastGood alone,
        // because a file has to prove readable before settle may record it there.
        state.lastGood = stock;
        state.sourceName = stockName (index);
        state.gainDecibels.reset();
        say (state, Notice::none);
    }

    // Woken after the lock is released, so that the worker does not run straight into a held
    // mutex.
    worker->wake (*this);
}

void DualIRLoader::loadFile (Slot slot, const juce::File& file)
{
    if (! file.existsAsFile())
        return;

    {
        const std::lock_guard<std::mutex> lock (requestMutex);
        auto& state = slotState (slot);
        Source source;
        source.isFile = true;
        // The slot's stock index travels with the file, so the stock choice is not lost while a
        // file is in use.
        source.stockIndex = state.current.stockIndex;
        source.filePath = file.getFullPathName();
        // The old gain may stay in place here: getStatus withholds it while a file is loading, and
        // settle then sets the right one.
        request (state, source);
        state.sourceName = file.getFileName();
        say (state, Notice::none);
    }

    worker->wake (*this);
}

void DualIRLoader::restoreFile (Slot slot, const juce::String& path, SharedImpulseAudio savedAudio, int stockIndex)
{
    {
        const std::lock_guard<std::mutex> lock (requestMutex);
        auto& state = slotState (slot);
        const Source source { true, stockIndex, path, std::move (savedAudio), true };
        request (state, source);
        // Kept even when the file is missing, so that a later file that fails to load brings back
        // the session's path and not the one before it.
        state.lastGood = source;

        // Said at once, as the stock cabinet's name would be without a path.
        const auto missing = source.audio == nullptr && ! namesExistingFile (path);
        state.sourceName = missing ? stockName (stockIndex) : fileNameOf (path);
        state.gainDecibels.reset();
        say (state, missing ? Notice::fileMissing : Notice::none, path);
    }

    worker->wake (*this);
}

juce::String DualIRLoader::getFilePath (Slot slot) const
{
    const std::lock_guard<std::mutex> lock (requestMutex);
    const auto& state = slotState (slot);
    return state.current.isFile ? state.current.filePath : juce::String();
}

SharedImpulseAudio DualIRLoader::getFileAudio (Slot slot) const
{
    const std::lock_guard<std::mutex> lock (requestMutex);
    const auto& state = slotState (slot);
    // Null while a newly chosen file is still loading, because its audio joins the current source
    // in settle.
    return state.current.isFile ? state.current.audio : nullptr;
}

juce::String DualIRLoader::getSourceName (Slot slot) const
{
    const std::lock_guard<std::mutex> lock (requestMutex);
    return slotState (slot).sourceName;
}

int DualIRLoader::getIrSampleRate (Slot slot) const
{
    // The rate the response had in its own file, not the rate it was converted to. It is atomic
    // and needs no lock, and it changes when a response is installed, not when it is requested.
    return slotState (slot).irSampleRate.load (std::memory_order_relaxed);
}

DualIRLoader::Status DualIRLoader::getStatus (Slot slot) const
{
    const std::lock_guard<std::mutex> lock (requestMutex);
    const auto& state = slotState (slot);
    // Counts are compared rather than requestPending, which is already false while the worker
    // reads and converts. Stock sources are not reported as loading.
    const auto loadingFile = state.current.isFile && state.requestsServed != state.requestsMade;
    return { state.sourceName, getIrSampleRate (slot), state.notice, state.noticeFileName, loadingFile,
             loadingFile ? std::nullopt : state.gainDecibels };
}

void DualIRLoader::setBlend (float value)
{
    // 0 is slot A alone and 1 is slot B alone. The three setters here set just a target;
    // processChunks moves the value there. The smoothers have no lock, so they must not be set
    // while process runs on another thread.
    blendSmoother.setTargetValue (juce::jlimit (0.0f, 1.0f, value));
}

void DualIRLoader::setBypass (bool on)
{
    wetMixSmoother.setTargetValue (on ? 0.0f : 1.0f);
}

void DualIRLoader::setPhaseInvert (bool on)
{
    // The polarity applies to slot B alone and ramps through zero, which avoids the click of a
    // sudden sign change.
    polaritySmoother.setTargetValue (on ? -1.0f : 1.0f);
}

void DualIRLoader::prepare (const juce::dsp::ProcessSpec& spec)
{
    // A rate of 1000 Hz or less, zero included, is replaced by 48 kHz, since the buffer lengths
    // and the conversion ratio depend on it.
    const auto rate = spec.sampleRate > 1000.0 ? spec.sampleRate : 48000.0;
    // The size is limited to the int range before the cast, which could otherwise turn a huge
    // value negative. It is no upper limit on a block: processChunks cuts larger ones into pieces
    // of this size.
    const auto blockSize = juce::jmax (64, (int) juce::jmin (spec.maximumBlockSize, (juce::uint32) std::numeric_limits<int>::max()));
    const auto channels = (int) juce::jlimit ((juce::uint32) 1, (juce::uint32) 2, spec.numChannels);

    {
        const std::lock_guard<std::mutex> installLock (installMutex);
        const std::lock_guard<std::mutex> lock (requestMutex);

        // The first call counts as a change too. With the rate unchanged, the installed responses
        // still fit and are kept, so nothing has to be loaded again.
        const auto rateChanged = std::abs (loaderSpec.sampleRate - rate) > 0.5 || ! isPrepared.load();
        loaderSpec = { rate, (juce::uint32) blockSize, (juce::uint32) channels };

        dryBuffer.setSize (channels, blockSize);
        dryBuffer.clear();
        // Resetting a smoother also jumps it to its target, so playback starts without a leftover
        // ramp. At 48 kHz the ramps last 960, 960 and 720 samples.
        blendSmoother.reset ((int) std::floor (rate * 0.02));
        wetMixSmoother.reset ((int) std::floor (rate * 0.02));
        polaritySmoother.reset ((int) std::floor (rate * 0.015));

        for (auto& slot : slots)
        {
            // Two channels whatever the input: a mono input with a stereo response gives two.
            slot.wetBuffer.setSize (2, blockSize);
            slot.wetBuffer.clear();
            slot.fadeBuffer.setSize (2, blockSize);
            slot.fadeBuffer.clear();
            slot.crossfadeLength = juce::jmax (64, juce::roundToInt (rate * 0.02));
            slot.fadePosition = 0;

            for (auto* convolver : { &slot.convolvers[0], &slot.convolvers[1], &slot.staged })
            {
                convolver->setInputChannels (channels);
                convolver->reset();
            }

            if (rateChanged)
            {
                // What is installed was converted for the old rate, so the next response replaces
                // it at once instead of fading from it. Setting Steady withdraws a spare that was
                // ready but fits the old rate as well.
                slot.switchWithoutFade.store (true);
                slot.swapState.store (Steady, std::memory_order_release);
                slot.hasStaged = false;

                // A pending request needs no renewal, as stage reads the new rate when it gets
                // there. Either way a later number exists, which also covers the request of the
                // staged response dropped above.
                if (! slot.requestPending)
                    request (slot, slot.current);
            }
        }

        // The release pairs with the acquire in serve: a worker that sees true also sees the
        // specification and buffers set above.
        isPrepared.store (true, std::memory_order_release);
    }

    worker->wake (*this);
}

void DualIRLoader::reset()
{
    // Keeps the worker from swapping a convolver while they are being cleared. Requests, installed
    // responses and smoothers stay as they are.
    const std::lock_guard<std::mutex> installLock (installMutex);

    for (auto& slot : slots)
    {
        for (auto& convolver : slot.convolvers)
            convolver.reset();

        slot.wetBuffer.clear();
        slot.fadeBuffer.clear();
    }

    dryBuffer.clear();
}

// False means the time ran out, which also happens when requests are open and prepare has not been
// called. Served means that a response is ready to be taken over, was refused or was superseded;
// it need not be audible yet. A negative timeout counts as zero.
bool DualIRLoader::waitUntilLoaded (int timeoutMs)
{
    std::unique_lock<std::mutex> lock (requestMutex);
    return requestServed.wait_for (lock, std::chrono::milliseconds (juce::jmax (0, timeoutMs)), [this]
    {
        return slots[0].requestsServed == slots[0].requestsMade && slots[1].requestsServed == slots[1].requestsMade;
    });
}

//==============================================================================
int DualIRLoader::serve()
{
    // prepare wakes the worker again; nothing is loaded before it.
    if (! isPrepared.load (std::memory_order_acquire))
        return -1;

    // A request made while this runs wakes the worker again.
    auto waiting = false;

    for (auto& slot : slots)
    {
        if (closing.load())
            return -1;

        // The order matters: a request served here can be installed in the same pass, and a
        // response held back by an earlier crossfade gets another try even without a new request.
        serveRequest (slot);

        if (! installStaged (slot))
            waiting = true;
    }

    if (! waiting)
    {
        installRetryMs = 0;
        return -1;
    }

    // A crossfade that has not ended holds an install back: it ends 20 ms into the audio, later
    // only when the audio has stopped, so each further try waits twice as long.
    installRetryMs = installRetryMs == 0 ? 25 : juce::jmin (2000, installRetryMs * 2);
    return installRetryMs;
}

void DualIRLoader::serveRequest (SlotState& slot)
{
    Request taken;

    {
        const std::lock_guard<std::mutex> lock (requestMutex);

        if (! slot.requestPending)
            return;

        // The request is copied out and the lock released before the slow reading and converting,
        // so that setters and status calls do not wait for the disk.
        slot.requestPending = false;
        taken = { slot.requested, slot.requestsMade };
    }

    Impulse impulse;
    // Three ways lead on from here. An unplayable source is finished at once with its outcome; a
    // staged one is finished by installStaged, or by a later response that replaces it; one that
    // stage turned down is finished without an outcome, leaving the status alone.
    auto outcome = resolve (taken.source, impulse);

    if (! outcome.playable)
        finishRequest (slot, taken.number, &outcome);
    else if (! stage (slot, impulse, taken.number, std::move (outcome)))
        finishRequest (slot, taken.number, nullptr);
}

void DualIRLoader::finishRequest (SlotState& slot, std::uint64_t requestNumber, const Outcome* outcome)
{
    {
        const std::lock_guard<std::mutex> lock (requestMutex);

        // A request made meanwhile has already set the name of what comes next.
        if (outcome != nullptr && slot.requestsMade == requestNumber)
            settle (slot, *outcome);

        // Numbers can be skipped when requests overwrite one another, so the highest one counts:
        // serving 6 also settles 5. If 7 finishes after 8 was made, the count rises to 7 and the
        // slot still counts as loading.
        slot.requestsServed = juce::jmax (slot.requestsServed, requestNumber);
    }

    requestServed.notify_all();
}

// The caller holds requestMutex.
void DualIRLoader::settle (SlotState& slot, const Outcome& outcome)
{
    const auto& source = outcome.source;

    if (! outcome.playable)
    {
        // A user's file that cannot be read changes nothing but the status.
        if (source.isFile)
        {
            // The response installed earlier is still playing, so the source, name and gain shown
            // go back to what belongs to it.
            slot.current = slot.lastGood;
            slot.sourceName = slot.installedName;
            slot.gainDecibels = slot.installedGainDecibels;
            say (slot, outcome.notice, source.filePath);
        }

        return;
    }

    slot.sourceName = slot.installedName = outcome.name;
    slot.gainDecibels = slot.installedGainDecibels = outcome.gainDecibels;
    say (slot, outcome.notice, source.filePath);

    // The source stored here carries the audio that was read, which getFileAudio hands out and
    // which a reload after a rate change plays again. For stock sources setStock has already set
    // both.
    if (source.isFile)
        slot.lastGood = slot.current = source;
}

DualIRLoader::Outcome DualIRLoader::resolve (const Source& source, Impulse& impulse)
{
    Outcome outcome;
    outcome.source = source;

    if (! source.isFile)
    {
        outcome.playable = readStock (source.stockIndex, impulse);
        outcome.name = impulse.name;
        return outcome;
    }

    auto fromFile = std::make_shared<ImpulseAudio>();
    // The file is read even when saved audio exists, because the comparison below decides whether
    // the status mentions the session's copy.
    const auto read = ImpulseWavReader::readFile (source.filePath, *fromFile);
    const auto fileRead = read == ImpulseWavReader::Outcome::read;

    // Saved audio is what the session played: a file that is gone, or reads otherwise now, does
    // not replace it (loading the file again does).
    if (source.audio != nullptr)
        outcome.notice = fileRead && fromFile->isIdenticalTo (*source.audio) ? Notice::none : Notice::sessionCopy;
    else if (fileRead)
        outcome.source.audio = std::move (fromFile);
    else
        return refuse (outcome, read == ImpulseWavReader::Outcome::missing ? Notice::fileMissing : Notice::fileUnreadable, impulse);

    const auto gain = levelMatchingGain (*outcome.source.audio);
    if (! gain.has_value())
        return refuse (outcome, Notice::fileSilent, impulse);

    outcome.playable = true;
    outcome.name = fileNameOf (source.filePath);
    outcome.gainDecibels = 20.0 * std::log10 (*gain);
    // The impulse gets a scaled copy while the source keeps the samples as read. Storing scaled
    // samples there would apply the gain a second time on the next load. A gain of 0.5 is reported
    // as about -6 dB.
    impulse = { scaled (outcome.source.audio->samples, *gain), outcome.source.audio->sampleRate, outcome.name };
    return outcome;
}

// The notice stays even when the stock response steps in, so the user learns why the file is not
// playing. The name is then the stock one, taken from the impulse that readStock filled.
DualIRLoader::Outcome DualIRLoader::refuse (Outcome outcome, Notice notice, Impulse& impulse) const
{
    outcome.notice = notice;

    if (outcome.source.fallsBackToStock)
        outcome.playable = readStock (outcome.source.stockIndex, impulse);

    outcome.name = impulse.name;
    return outcome;
}

std::optional<double> DualIRLoader::levelMatchingGain (const ImpulseAudio& audio)
{
    // Measured on first use and kept, so that later files do not read the stock responses again.
    if (! stockReferenceEnergy.has_value())
        stockReferenceEnergy = ImpulseLoudness::stockEnergy (stockLookup);

    // Without stock cabinets there is no level to match: the file plays as it is.
    if (! (*stockReferenceEnergy > 0.0))
        return ImpulseLoudness::bandEnergy (audio) > 0.0 ? std::optional<double> (1.0) : std::nullopt;

    return ImpulseLoudness::matchingGain (audio, *stockReferenceEnergy);
}

bool DualIRLoader::readStock (int index, Impulse& impulse) const
{
    if (stockLookup == nullptr)
        return false;

    const auto stock = stockLookup (index);

    if (stock.wavData == nullptr || stock.wavSize <= 0)
        return false;

    ImpulseAudio audio;

    // The stream reads the stock data in place, without a copy. The impulse is written after a
    // successful read, so a failure leaves it as it was.
    if (! ImpulseWavReader::readStream (std::make_unique<juce::MemoryInputStream> (stock.wavData, (size_t) stock.wavSize, false), audio))
        return false;

    impulse = { std::move (audio.samples), audio.sampleRate, stock.name };
    return true;
}

bool DualIRLoader::claimSpare (SlotState& slot)
{
    // An engine that is ready but not yet taken is taken back and refilled.
    auto state = (int) Ready;

    // If the exchange fails, state holds the value found. Steady means that the spare is idle and
    // may be filled; Crossfading means that the audio thread is playing it, so the claim fails.
    return slot.swapState.compare_exchange_strong (state, Steady, std::memory_order_acq_rel, std::memory_order_acquire)
           || state == Steady;
}

bool DualIRLoader::stage (SlotState& slot, Impulse& impulse, std::uint64_t requestNumber, Outcome outcome)
{
    double targetRate = 0.0;

    {
        // The lock covers just this read. Holding it through a conversion that takes seconds would
        // block prepare and reset for as long.
        const std::lock_guard<std::mutex> installLock (installMutex);
        targetRate = loaderSpec.sampleRate;
    }

    auto converted = std::abs (impulse.sampleRate - targetRate) < 0.5 ? std::move (impulse.buffer)
                                                                      : resample (impulse.buffer, impulse.sampleRate, targetRate, closing);
    // Covers both a conversion cut short by closing and a response without samples.
    if (closing.load() || converted.getNumSamples() == 0)
        return false;

    const std::lock_guard<std::mutex> installLock (installMutex);

    // A rate change meanwhile has asked for the slot's source again, at the new rate.
    if (std::abs (loaderSpec.sampleRate - targetRate) > 0.5)
        return false;

    // A response staged earlier and not yet installed is replaced by this later one.
    if (slot.hasStaged)
        finishRequest (slot, slot.stagedRequest, nullptr);

    // The two slots run side by side: staggered, their transforms fall on different ticks.
    slot.staged.setResponse (converted, (int) loaderSpec.numChannels, &slot == &slots[1] ? 1 : 0);
    slot.hasStaged = true;
    slot.stagedRequest = requestNumber;
    slot.stagedSampleRate = juce::roundToInt (impulse.sampleRate);
    slot.stagedOutcome = std::move (outcome);
    return true;
}

// True means that nothing is left to install; false means that a crossfade still uses the spare
// and serve has to try again.
bool DualIRLoader::installStaged (SlotState& slot)
{
    Outcome installed;
    std::uint64_t requestNumber = 0;

    {
        const std::lock_guard<std::mutex> installLock (installMutex);

        if (! slot.hasStaged)
            return true;

        if (! claimSpare (slot))
            return false;

        // The spare belongs to this thread now; moving swaps buffers and allocates nothing.
        std::swap (slot.convolvers[1 - slot.activeIndex], slot.staged);
        // The replaced convolver's memory is released here on the worker thread, not during audio
        // processing.
        slot.staged = PartitionedConvolver();
        slot.hasStaged = false;
        installed = std::move (slot.stagedOutcome);
        requestNumber = slot.stagedRequest;

        slot.irSampleRate.store (slot.stagedSampleRate, std::memory_order_relaxed);
        // Stored last: the release makes the swapped convolver visible to the audio thread, whose
        // acquire in processSlot pairs with it. Until then it sees Steady and leaves the spare
        // alone.
        slot.swapState.store (Ready, std::memory_order_release);
    }

    finishRequest (slot, requestNumber, &installed);
    return true;
}

//==============================================================================
void DualIRLoader::process (juce::dsp::AudioBlock<float>& block)
{
    processChunks (block, false);
}

// True tells the caller that the second channel was written. False means that it was left alone,
// or, if the block has fewer than two channels or prepare was not given mono, that nothing was
// processed.
bool DualIRLoader::processMonoInput (juce::dsp::AudioBlock<float>& block)
{
    if (block.getNumChannels() < 2 || dryBuffer.getNumChannels() != 1)
        return false;

    return processChunks (block, true);
}

bool DualIRLoader::processChunks (juce::dsp::AudioBlock<float>& block, bool monoInput) noexcept
{
    const auto inputChannels = monoInput ? 1 : juce::jmin (dryBuffer.getNumChannels(), (int) block.getNumChannels());
    const auto outputChannels = monoInput ? 2 : inputChannels;
    const auto totalSamples = block.getNumSamples();
    const auto chunkCapacity = (size_t) dryBuffer.getNumSamples();
    auto stereo = false;

    if (inputChannels < 1 || totalSamples == 0 || chunkCapacity == 0)
        return false;

    for (size_t start = 0; start < totalSamples;)
    {
        // Prepared for 512 samples, a block of 1200 is handled as 512, 512 and 176.
        const auto numSamples = juce::jmin (totalSamples - start, chunkCapacity);
        auto chunk = block.getSubBlock (start, numSamples).getSubsetChannelBlock (0, (size_t) outputChannels);
        auto dry = juce::dsp::AudioBlock<float> (dryBuffer).getSubBlock (0, numSamples).getSubsetChannelBlock (0, (size_t) inputChannels);
        // The output overwrites the block in place, while both slots and the bypass mix still need
        // the input, hence the copy.
        dry.copyFrom (chunk.getSubsetChannelBlock (0, (size_t) inputChannels));

        // A slot whose weight in the mix rests at zero over the chunk is not heard in it.
        const auto restsAt = [] (const juce::LinearSmoothedValue<float>& value, float target)
        { return ! value.isSmoothing() && std::equal_to<float>() (value.getTargetValue(), target); };
        const auto wetUnheard = restsAt (wetMixSmoother, 0.0f);
        const auto channelsA = processSlot (slots[0], dry, ! (wetUnheard || restsAt (blendSmoother, 1.0f)));
        const auto channelsB = processSlot (slots[1], dry, ! (wetUnheard || restsAt (blendSmoother, 0.0f)));

        // A mono input writes its second channel only while a stereo response plays, from the
        // block's start once one does.
        auto written = outputChannels;
        if (monoInput)
        {
            const auto stereoChunk = channelsA > 1 || channelsB > 1;
            if (stereoChunk && ! stereo && start > 0)
                block.getSingleChannelBlock (1).getSubBlock (0, start).copyFrom (block.getSingleChannelBlock (0).getSubBlock (0, start));
            // Stays set for the rest of the block, so a switch back to a mono response midway
            // leaves no gap in the second channel.
            stereo = stereo || stereoChunk;
            written = stereo ? 2 : 1;
        }

        // A slot with fewer channels than the output gives its first to every output.
        const auto* wetA = slots[0].wetBuffer.getArrayOfReadPointers();
        const auto* wetB = slots[1].wetBuffer.getArrayOfReadPointers();
        // Finite exactly when within the largest float; unlike isfinite, this vectorises.
        const auto mix = [] (float a, float bWet, float d, float b, float p, float m)
        {
            // With a = 0.4, bWet = 0.2, b = 0.5, p = -1 and m = 1 the result is -0.1 + 0.2 = 0.1.
            // As m falls to 0 the dry signal d takes over.
            const auto y = (p * b * bWet + (1.0f - b) * a) * m + (1.0f - m) * d;
            return std::abs (y) <= std::numeric_limits<float>::max() ? y : 0.0f;
        };

        if (! (blendSmoother.isSmoothing() || polaritySmoother.isSmoothing() || wetMixSmoother.isSmoothing()))
        {
            // The weights rest: each channel in one pass, the same sums as sample by sample.
            const auto b = blendSmoother.getTargetValue();
            const auto p = polaritySmoother.getTargetValue();
            const auto m = wetMixSmoother.getTargetValue();

            for (int j = 0; j < written; ++j)
            {
                const auto* a = wetA[juce::jmin (j, channelsA - 1)];
                const auto* bWet = wetB[juce::jmin (j, channelsB - 1)];
                const auto* d = dry.getChannelPointer ((size_t) juce::jmin (j, inputChannels - 1));
                auto* out = chunk.getChannelPointer ((size_t) j);

                for (size_t i = 0; i < numSamples; ++i)
                    out[i] = mix (a[i], bWet[i], d[i], b, p, m);
            }
        }
        else
        {
            // Samples form the outer loop because the smoothers must advance once per sample, not
            // once per channel.
            for (size_t i = 0; i < numSamples; ++i)
            {
                const auto b = blendSmoother.getNextValue();
                const auto p = polaritySmoother.getNextValue();
                const auto m = wetMixSmoother.getNextValue();

                for (int j = 0; j < written; ++j)
                    chunk.setSample (j, (int) i, mix (wetA[juce::jmin (j, channelsA - 1)][i], wetB[juce::jmin (j, channelsB - 1)][i],
                                                      dry.getSample (juce::jmin (j, inputChannels - 1), (int) i), b, p, m));
            }
        }

        start += numSamples;
    }

    return stereo;
}

// Fills the slot's wetBuffer and returns how many of its channels are valid. Called once per chunk
// whether heard or not, so that a finished response is taken over and a fade moves on even while
// the slot is silent.
int DualIRLoader::processSlot (SlotState& slot, const juce::dsp::AudioBlock<float>& dry, bool heard) noexcept
{
    if (slot.swapState.load (std::memory_order_acquire) == Ready)
    {
        auto state = (int) Ready;

        // Failing means the worker took the engine back to refill it: play on as before.
        if (slot.swapState.compare_exchange_strong (state, Crossfading, std::memory_order_acq_rel, std::memory_order_acquire))
        {
            // The exchange stands first so that the flag is cleared whenever a response is taken
            // over. A first response has no predecessor to fade from and also switches at once.
            if (slot.switchWithoutFade.exchange (false) || ! slot.hasImpulse)
            {
                slot.activeIndex = 1 - slot.activeIndex;
                slot.hasImpulse = true;
                slot.swapState.store (Steady, std::memory_order_release);
            }
            else
            {
                slot.fadePosition = 0;
            }
        }
    }

    const auto numSamples = (int) dry.getNumSamples();
    const auto channels = (int) dry.getNumChannels();
    // With mono input both pointers name the same channel, so the second is valid in either case.
    const float* input[2] { dry.getChannelPointer (0), dry.getChannelPointer ((size_t) (channels - 1)) };
    auto* const* wet = slot.wetBuffer.getArrayOfWritePointers();

    // Until a first response arrives, the slot passes its input through unchanged.
    if (! slot.hasImpulse)
    {
        for (int channel = 0; channel < channels; ++channel)
            juce::FloatVectorOperations::copy (wet[channel], input[channel], numSamples);
        return channels;
    }

    auto& live = slot.convolvers[slot.activeIndex];
    auto& incoming = slot.convolvers[1 - slot.activeIndex];
    const auto crossfading = slot.swapState.load (std::memory_order_acquire) == Crossfading;

    if (! heard)
    {
        // Silence instead of what nobody hears, the convolvers kept in step so that the slot is
        // right the moment it is heard.
        live.advanceUnheard (input, numSamples);
        auto wetChannels = live.getNumOutputChannels();

        if (crossfading)
        {
            incoming.advanceUnheard (input, numSamples);
            wetChannels = juce::jmax (wetChannels, incoming.getNumOutputChannels());
            // The fade advances as if it were heard; otherwise it would not end and would keep the
            // worker from installing the next response.
            slot.fadePosition = juce::jmin (fadeLength (slot), slot.fadePosition + numSamples);
            endFadeIfDone (slot);
        }

        for (int channel = 0; channel < wetChannels; ++channel)
            juce::FloatVectorOperations::clear (wet[channel], numSamples);
        return wetChannels;
    }

    live.process (input, wet, numSamples);

    if (! crossfading)
        return live.getNumOutputChannels();

    auto* const* fade = slot.fadeBuffer.getArrayOfWritePointers();
    incoming.process (input, fade, numSamples);

    // A mono response fading against a stereo one gives its channel to both.
    const auto wetChannels = juce::jmax (live.getNumOutputChannels(), incoming.getNumOutputChannels());
    if (live.getNumOutputChannels() < wetChannels)
        juce::FloatVectorOperations::copy (wet[1], wet[0], numSamples);
    if (incoming.getNumOutputChannels() < wetChannels)
        juce::FloatVectorOperations::copy (fade[1], fade[0], numSamples);

    const auto length = fadeLength (slot);

    for (int i = 0; i < numSamples; ++i)
    {
        // Sine and cosine keep the summed power constant: halfway, at 480 of 960 samples, both
        // weights are about 0.707.
        const auto t = juce::jlimit (0.0f, 1.0f, (float) slot.fadePosition / (float) length) * juce::MathConstants<float>::halfPi;
        const auto fadeIn = std::sin (t);
        const auto fadeOut = std::cos (t);

        for (int channel = 0; channel < wetChannels; ++channel)
            wet[channel][i] = fadeIn * fade[channel][i] + fadeOut * wet[channel][i];

        // Stopping at the full length leaves the rest of the chunk entirely to the incoming
        // response, until endFadeIfDone makes it the live one.
        if (slot.fadePosition < length)
            ++slot.fadePosition;
    }

    endFadeIfDone (slot);
    return wetChannels;
}

int DualIRLoader::fadeLength (const SlotState& slot) noexcept
{
    // The lower limit of 1 keeps the division in the fade from dividing by zero.
    return juce::jmax (1, slot.crossfadeLength);
}

void DualIRLoader::endFadeIfDone (SlotState& slot) noexcept
{
    if (slot.fadePosition >= fadeLength (slot))
    {
        // The index changes before Steady is released, so the worker that next claims the spare
        // finds the convolver that has just faded out, not the one playing.
        slot.activeIndex = 1 - slot.activeIndex;
        slot.swapState.store (Steady, std::memory_order_release);
    }
}

} // namespace amp_dsp
