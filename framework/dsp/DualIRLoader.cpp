#include "framework/dsp/DualIRLoader.h"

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
    constexpr double kaiserBeta = 8.5;

    /** Modified Bessel function of the first kind, order 0, by its power series. */
    double besselI0 (double x) noexcept
    {
        const auto half = x / 2.0;
        auto term = 1.0;
        auto sum = 1.0;

        for (int k = 1; k <= 24; ++k)
        {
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
        Long files take seconds: the worker's exit request cuts the work short (empty result). */
    juce::AudioBuffer<float> resample (const juce::AudioBuffer<float>& input, double fileRate, double targetRate,
                                       const juce::Thread& worker)
    {
        const auto inputLength = input.getNumSamples();
        const auto ratio = targetRate / fileRate;
        const auto outputLength = juce::jmax (1, (int) std::ceil (inputLength * ratio));
        const auto cutoff = juce::jmin (1.0, 0.96 * ratio);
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
                if (worker.threadShouldExit())
                    return {};

                const auto x = j / ratio;
                const auto centre = (int) std::floor (x);
                auto acc = 0.0;

                for (int k = juce::jmax (0, centre - (sincHalfWidth - 1)); k <= juce::jmin (centre + sincHalfWidth, inputLength - 1); ++k)
                {
                    const auto d = x - k;
                    const auto u = d / sincHalfWidth;

                    if (std::abs (u) >= 1.0)
                        continue;

                    const auto a = juce::MathConstants<double>::pi * cutoff * d;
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

    /** A saved path may come from another system, so its name is taken after either separator. */
    juce::String fileNameOf (const juce::String& path)
    {
        if (juce::File::isAbsolutePath (path))
            return juce::File (path).getFileName();

        return path.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);
    }

    bool namesExistingFile (const juce::String& path)
    {
        return juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile();
    }
}

DualIRLoader::DualIRLoader (StockImpulseLookup stockImpulses)
    : juce::Thread ("Quellorn_IRLoaderWorker"),
      stockLookup (stockImpulses)
{
    startThread (juce::Thread::Priority::background);
}

DualIRLoader::~DualIRLoader()
{
    signalThreadShouldExit();
    notify();
    stopThread (3000);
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
        state.lastGood = stock;
        state.sourceName = stockName (index);
        say (state, Notice::none);
    }

    notify();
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
        source.stockIndex = state.current.stockIndex;
        source.filePath = file.getFullPathName();
        request (state, source);
        state.sourceName = file.getFileName();
        say (state, Notice::none);
    }

    notify();
}

void DualIRLoader::restoreFile (Slot slot, const juce::String& path, SharedImpulseAudio savedAudio, int stockIndex)
{
    {
        const std::lock_guard<std::mutex> lock (requestMutex);
        auto& state = slotState (slot);
        const Source source { true, stockIndex, path, std::move (savedAudio), true };
        request (state, source);
        state.lastGood = source;

        // Said at once, as the stock cabinet's name would be without a path.
        const auto missing = source.audio == nullptr && ! namesExistingFile (path);
        state.sourceName = missing ? stockName (stockIndex) : fileNameOf (path);
        say (state, missing ? Notice::fileMissing : Notice::none, path);
    }

    notify();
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
    return state.current.isFile ? state.current.audio : nullptr;
}

juce::String DualIRLoader::getSourceName (Slot slot) const
{
    const std::lock_guard<std::mutex> lock (requestMutex);
    return slotState (slot).sourceName;
}

int DualIRLoader::getIrSampleRate (Slot slot) const
{
    return slotState (slot).irSampleRate.load (std::memory_order_relaxed);
}

DualIRLoader::Status DualIRLoader::getStatus (Slot slot) const
{
    const std::lock_guard<std::mutex> lock (requestMutex);
    const auto& state = slotState (slot);
    const auto loadingFile = state.current.isFile && state.requestsServed != state.requestsMade;
    return { state.sourceName, getIrSampleRate (slot), state.notice, state.noticeFileName, loadingFile };
}

void DualIRLoader::setBlend (float value)
{
    blendSmoother.setTargetValue (juce::jlimit (0.0f, 1.0f, value));
}

void DualIRLoader::setBypass (bool on)
{
    wetMixSmoother.setTargetValue (on ? 0.0f : 1.0f);
}

void DualIRLoader::setPhaseInvert (bool on)
{
    polaritySmoother.setTargetValue (on ? -1.0f : 1.0f);
}

void DualIRLoader::prepare (const juce::dsp::ProcessSpec& spec)
{
    const auto rate = spec.sampleRate > 1000.0 ? spec.sampleRate : 48000.0;
    const auto blockSize = juce::jmax (64, (int) juce::jmin (spec.maximumBlockSize, (juce::uint32) std::numeric_limits<int>::max()));
    const auto channels = (int) juce::jlimit ((juce::uint32) 1, (juce::uint32) 2, spec.numChannels);

    {
        const std::lock_guard<std::mutex> installLock (installMutex);
        const std::lock_guard<std::mutex> lock (requestMutex);

        const auto rateChanged = std::abs (loaderSpec.sampleRate - rate) > 0.5 || ! isPrepared.load();
        loaderSpec = { rate, (juce::uint32) blockSize, (juce::uint32) channels };

        dryBuffer.setSize (channels, blockSize);
        dryBuffer.clear();
        blendSmoother.reset ((int) std::floor (rate * 0.02));
        wetMixSmoother.reset ((int) std::floor (rate * 0.02));
        polaritySmoother.reset ((int) std::floor (rate * 0.015));

        for (auto& slot : slots)
        {
            slot.wetBuffer.setSize (channels, blockSize);
            slot.wetBuffer.clear();
            slot.fadeBuffer.setSize (channels, blockSize);
            slot.fadeBuffer.clear();
            slot.crossfadeLength = juce::jmax (64, juce::roundToInt (rate * 0.02));
            slot.fadePosition = 0;

            for (auto& convolver : slot.convolvers)
                convolver.prepare (loaderSpec);

            if (rateChanged)
            {
                slot.switchWithoutFade.store (true);
                slot.swapState.store (Steady, std::memory_order_release);

                if (! slot.requestPending)
                    request (slot, slot.current);
            }
        }

        isPrepared.store (true, std::memory_order_release);
    }

    notify();
}

void DualIRLoader::reset()
{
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

bool DualIRLoader::waitUntilLoaded (int timeoutMs)
{
    std::unique_lock<std::mutex> lock (requestMutex);
    return requestServed.wait_for (lock, std::chrono::milliseconds (juce::jmax (0, timeoutMs)), [this]
    {
        return slots[0].requestsServed == slots[0].requestsMade && slots[1].requestsServed == slots[1].requestsMade;
    });
}

//==============================================================================
void DualIRLoader::run()
{
    while (! threadShouldExit())
    {
        if (! isPrepared.load (std::memory_order_acquire))
        {
            wait (25);
            continue;
        }

        auto servedAny = false;

        for (auto& slot : slots)
        {
            if (threadShouldExit())
                return;

            servedAny = serveRequest (slot) || servedAny;
        }

        if (! servedAny)
            wait (50);
    }
}

bool DualIRLoader::serveRequest (SlotState& slot)
{
    Request taken;

    {
        const std::lock_guard<std::mutex> lock (requestMutex);

        if (! slot.requestPending)
            return false;

        slot.requestPending = false;
        taken = { slot.requested, slot.requestsMade };
    }

    auto resolution = resolve (taken.source);
    const auto installed = resolution.playable && handOver (slot, resolution.impulse);

    {
        const std::lock_guard<std::mutex> lock (requestMutex);

        // A request made meanwhile has already set the name of what comes next.
        if (slot.requestsMade == taken.number)
            settle (slot, taken.source, resolution, installed);

        slot.requestsServed = taken.number;
    }

    requestServed.notify_all();
    return true;
}

DualIRLoader::Resolution DualIRLoader::resolve (const Source& source) const
{
    Resolution resolution;

    if (! source.isFile)
    {
        resolution.playable = readStock (source.stockIndex, resolution.impulse);
        return resolution;
    }

    auto fromFile = std::make_shared<ImpulseAudio>();
    const auto outcome = ImpulseWavReader::readFile (source.filePath, *fromFile);
    const auto fileRead = outcome == ImpulseWavReader::Outcome::read;

    // Saved audio is what the session played: a file that is gone, or reads otherwise now, does
    // not replace it (loading the file again does).
    if (source.audio != nullptr)
    {
        resolution.fileAudio = source.audio;
        resolution.notice = fileRead && fromFile->isIdenticalTo (*source.audio) ? Notice::none : Notice::sessionCopy;
    }
    else if (fileRead)
    {
        resolution.fileAudio = std::move (fromFile);
    }
    else
    {
        resolution.notice = outcome == ImpulseWavReader::Outcome::missing ? Notice::fileMissing : Notice::fileUnreadable;

        if (source.fallsBackToStock)
            resolution.playable = readStock (source.stockIndex, resolution.impulse);

        return resolution;
    }

    resolution.playable = true;
    resolution.impulse = { resolution.fileAudio->samples, resolution.fileAudio->sampleRate, fileNameOf (source.filePath) };
    return resolution;
}

bool DualIRLoader::readStock (int index, Impulse& impulse) const
{
    if (stockLookup == nullptr)
        return false;

    const auto stock = stockLookup (index);

    if (stock.wavData == nullptr || stock.wavSize <= 0)
        return false;

    ImpulseAudio audio;

    if (! ImpulseWavReader::readStream (std::make_unique<juce::MemoryInputStream> (stock.wavData, (size_t) stock.wavSize, false), audio))
        return false;

    impulse = { std::move (audio.samples), audio.sampleRate, stock.name };
    return true;
}

void DualIRLoader::settle (SlotState& slot, const Source& source, Resolution& resolution, bool installed)
{
    if (resolution.playable && ! installed)
        return;  // dropped while the worker stops, or while a rate change asks for it again

    if (! resolution.playable)
    {
        // A user's file that cannot be read changes nothing but the status.
        if (source.isFile)
        {
            slot.current = slot.lastGood;
            slot.sourceName = slot.installedName;
            say (slot, resolution.notice, source.filePath);
        }

        return;
    }

    slot.sourceName = slot.installedName = resolution.impulse.name;
    say (slot, resolution.notice, source.filePath);

    if (source.isFile)
    {
        slot.lastGood = source;
        slot.lastGood.audio = std::move (resolution.fileAudio);
        slot.current = slot.lastGood;
    }
}

bool DualIRLoader::claimSpare (SlotState& slot)
{
    for (;;)
    {
        // An engine that is ready but not yet taken is taken back and refilled.
        auto state = (int) Ready;

        if (slot.swapState.compare_exchange_strong (state, Steady, std::memory_order_acq_rel, std::memory_order_acquire)
            || state == Steady)
            return true;

        if (threadShouldExit())
            return false;

        sleep (2);
    }
}

bool DualIRLoader::handOver (SlotState& slot, Impulse& impulse)
{
    double targetRate = 0.0;

    {
        const std::lock_guard<std::mutex> installLock (installMutex);
        targetRate = loaderSpec.sampleRate;
    }

    auto converted = std::abs (impulse.sampleRate - targetRate) < 0.5 ? std::move (impulse.buffer)
                                                                      : resample (impulse.buffer, impulse.sampleRate, targetRate, *this);

    if (threadShouldExit() || ! claimSpare (slot))
        return false;

    const std::lock_guard<std::mutex> installLock (installMutex);

    // A rate change meanwhile has asked for the slot's source again, at the new rate.
    if (std::abs (loaderSpec.sampleRate - targetRate) > 0.5)
        return false;

    auto& spare = slot.convolvers[1 - slot.activeIndex];
    const auto stereo = converted.getNumChannels() > 1 ? juce::dsp::Convolution::Stereo::yes
                                                       : juce::dsp::Convolution::Stereo::no;
    spare.loadImpulseResponse (std::move (converted), targetRate, stereo,
                               juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);
    // JUCE queues a new response for its own background thread; preparing here runs that queue
    // and builds the engine on this thread, so the spare holds the response when it is handed on.
    spare.prepare (loaderSpec);
    spare.reset();

    slot.irSampleRate.store (juce::roundToInt (impulse.sampleRate), std::memory_order_relaxed);
    slot.swapState.store (Ready, std::memory_order_release);
    return true;
}

//==============================================================================
void DualIRLoader::process (juce::dsp::AudioBlock<float>& block)
{
    const auto channels = juce::jmin ((size_t) dryBuffer.getNumChannels(), block.getNumChannels());
    const auto totalSamples = block.getNumSamples();
    const auto chunkCapacity = (size_t) dryBuffer.getNumSamples();

    if (channels < 1 || totalSamples == 0 || chunkCapacity == 0)
        return;

    for (size_t start = 0; start < totalSamples;)
    {
        const auto numSamples = juce::jmin (totalSamples - start, chunkCapacity);
        auto chunk = block.getSubBlock (start, numSamples).getSubsetChannelBlock (0, channels);
        auto dry = juce::dsp::AudioBlock<float> (dryBuffer).getSubBlock (0, numSamples).getSubsetChannelBlock (0, channels);
        dry.copyFrom (chunk);

        processSlot (slots[0], dry);
        processSlot (slots[1], dry);

        const auto* wetA = slots[0].wetBuffer.getArrayOfReadPointers();
        const auto* wetB = slots[1].wetBuffer.getArrayOfReadPointers();

        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto b = blendSmoother.getNextValue();
            const auto p = polaritySmoother.getNextValue();
            const auto m = wetMixSmoother.getNextValue();

            for (size_t j = 0; j < channels; ++j)
            {
                const auto y = (p * b * wetB[j][i] + (1.0f - b) * wetA[j][i]) * m + (1.0f - m) * dry.getSample ((int) j, (int) i);
                chunk.setSample ((int) j, (int) i, std::isfinite (y) ? y : 0.0f);
            }
        }

        start += numSamples;
    }
}

void DualIRLoader::processSlot (SlotState& slot, const juce::dsp::AudioBlock<float>& dry) noexcept
{
    if (slot.swapState.load (std::memory_order_acquire) == Ready)
    {
        auto state = (int) Ready;

        // Failing means the worker took the engine back to refill it: play on as before.
        if (slot.swapState.compare_exchange_strong (state, Crossfading, std::memory_order_acq_rel, std::memory_order_acquire))
        {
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

    const auto numSamples = dry.getNumSamples();
    auto wet = juce::dsp::AudioBlock<float> (slot.wetBuffer).getSubBlock (0, numSamples).getSubsetChannelBlock (0, dry.getNumChannels());

    if (! slot.hasImpulse)
    {
        wet.copyFrom (dry);
        return;
    }

    const juce::dsp::AudioBlock<const float> input (dry);
    slot.convolvers[slot.activeIndex].process (juce::dsp::ProcessContextNonReplacing<float> (input, wet));

    if (slot.swapState.load (std::memory_order_acquire) != Crossfading)
        return;

    auto fade = juce::dsp::AudioBlock<float> (slot.fadeBuffer).getSubBlock (0, numSamples).getSubsetChannelBlock (0, dry.getNumChannels());
    slot.convolvers[1 - slot.activeIndex].process (juce::dsp::ProcessContextNonReplacing<float> (input, fade));

    const auto fadeLength = juce::jmax (1, slot.crossfadeLength);

    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto t = juce::jlimit (0.0f, 1.0f, (float) slot.fadePosition / (float) fadeLength) * juce::MathConstants<float>::halfPi;
        const auto fadeIn = std::sin (t);
        const auto fadeOut = std::cos (t);

        for (size_t j = 0; j < wet.getNumChannels(); ++j)
            wet.setSample ((int) j, (int) i, fadeIn * fade.getSample ((int) j, (int) i) + fadeOut * wet.getSample ((int) j, (int) i));

        if (slot.fadePosition < fadeLength)
            ++slot.fadePosition;
    }

    if (slot.fadePosition >= fadeLength)
    {
        slot.activeIndex = 1 - slot.activeIndex;
        slot.swapState.store (Steady, std::memory_order_release);
    }
}

} // namespace amp_dsp
