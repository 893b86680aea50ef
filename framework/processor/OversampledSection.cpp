/*
 * Runs the engine at a multiple of the device rate: each block is upsampled, processed and brought
 * back down in place. request only notes the wanted configuration; process compares it with the
 * active one, switches before touching audio and fades the output in. prepare must come first,
 * since it builds the oversamplers and fills the table that the latency queries read. The engine
 * is borrowed through a raw pointer, and without one process leaves the block as it is.
 */
#include "framework/processor/OversampledSection.h"

#include <cmath>

namespace amp_ui
{

OversampledSection::OversampledSection (amp_dsp::AmpEngine* engine) : engineView (engine) {}

int OversampledSection::positionOf (int factorIndex, int mode) noexcept
{
    if (factorIndex < 0 || factorIndex >= numFactors || mode < 0 || mode >= numModes)
        return -1;

    // Modes are rows of three factors, so factor index 2 in mode 1 lands on 1 * 3 + 2 = 5, the
    // last entry.
    return mode * numFactors + factorIndex;
}

void OversampledSection::request (int factorIndex, int mode) noexcept
{
    // These are plain ints that process reads, so request must not run at the same time as
    // process.
    requestedFactorIndex = factorIndex;
    requestedMode = mode;
}

void OversampledSection::prepare (const juce::dsp::ProcessSpec& deviceSpec)
{
    spec = deviceSpec;

    for (int mode = 0; mode < numModes; ++mode)
    {
        for (int factorIndex = 0; factorIndex < numFactors; ++factorIndex)
        {
            const auto filter = mode == 0 ? amp_dsp::HalfBandOversampler::Filter::polyphaseIir
                                          : amp_dsp::HalfBandOversampler::Filter::equirippleFir;
            const auto position = (size_t) positionOf (factorIndex, mode);

            auto& oversampler = oversamplers[position];
            // Each stage doubles the rate: index 0 takes one stage for 2x, index 2 takes three for
            // 8x.
            oversampler = std::make_unique<amp_dsp::HalfBandOversampler> (spec.numChannels, (size_t) factorIndex + 1, filter);
            oversampler->initProcessing (spec.maximumBlockSize);
            latencies[position] = (int) std::round (oversampler->getLatencyInSamples());
        }
    }

    activeFactorIndex = requestedFactorIndex;
    activeMode = requestedMode;
    prepareEngineForFactor();
    fadeRemaining = 0;
}

void OversampledSection::reset()
{
    for (auto& oversampler : oversamplers)
        if (oversampler != nullptr)
            oversampler->reset();

    fadeRemaining = 0;
}

amp_dsp::HalfBandOversampler* OversampledSection::selected() const noexcept
{
    const auto position = positionOf (activeFactorIndex.load(), activeMode.load());
    return position < 0 ? nullptr : oversamplers[(size_t) position].get();
}

int OversampledSection::currentLatencySamples() const noexcept
{
    return latencySamplesFor (activeFactorIndex.load(), activeMode.load());
}

int OversampledSection::latencySamplesFor (int factorIndex, int mode) const noexcept
{
    const auto position = positionOf (factorIndex, mode);
    return position < 0 ? 0 : latencies[(size_t) position].load();
}

void OversampledSection::prepareEngineForFactor()
{
    if (engineView == nullptr)
        return;

    const auto index = activeFactorIndex.load();
    // An index outside the table falls to 4x here, but process then finds no oversampler and
    // passes the block through without engine or fade.
    const auto factor = index == 0 ? 2u : index == 2 ? 8u : 4u;
    engineView->prepare ({ spec.sampleRate * factor, spec.maximumBlockSize * factor, spec.numChannels });
}

void OversampledSection::takeUpRequest() noexcept
{
    // Stored first, because selected and prepareEngineForFactor both read the active values.
    activeFactorIndex = requestedFactorIndex;
    activeMode = requestedMode;

    if (auto* oversampler = selected())
        oversampler->reset();

    prepareEngineForFactor();
    // At 48 kHz this is 384 samples; the floor of 32 also keeps the divisor in applyFadeIn above
    // zero.
    fadeLength = juce::jmax (32, (int) (spec.sampleRate * 0.008));
    fadeRemaining = fadeLength;
}

void OversampledSection::process (juce::dsp::AudioBlock<float>& block) noexcept
{
    if (engineView == nullptr)
        return;

    if (requestedFactorIndex != activeFactorIndex.load() || requestedMode != activeMode.load())
        takeUpRequest();

    if (selected() == nullptr)
        return;

    // The oversamplers' buffers are sized for the prepared block and channel count; a host that
    // sends more is served in pieces rather than overrunning them.
    const auto channels = juce::jmin (block.getNumChannels(), (size_t) spec.numChannels);
    auto working = block.getSubsetChannelBlock (0, channels);

    for (size_t start = 0; start < working.getNumSamples(); start += spec.maximumBlockSize)
    {
        auto chunk = working.getSubBlock (start, juce::jmin ((size_t) spec.maximumBlockSize, working.getNumSamples() - start));
        processWithinPreparedSize (chunk);
    }

    applyFadeIn (block);
}

void OversampledSection::processWithinPreparedSize (juce::dsp::AudioBlock<float>& block) noexcept
{
    auto* oversampler = selected();
    auto upsampled = oversampler->processSamplesUp (block);
    engineView->process (upsampled);
    // Only block is handed over here, so the engine's result reaches the way down through
    // upsampled, which the engine has to process in place.
    oversampler->processSamplesDown (block);
}

void OversampledSection::applyFadeIn (juce::dsp::AudioBlock<float>& block) noexcept
{
    for (size_t i = 0; i < block.getNumSamples() && fadeRemaining > 0; ++i, --fadeRemaining)
    {
        // With a length of 384 the gain runs from 0 to 383/384; fadeRemaining carries the rest of
        // the fade into the next block when this one is shorter.
        const auto gain = 1.0f - (float) fadeRemaining / (float) fadeLength;
        for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
            block.getChannelPointer (channel)[i] *= gain;
    }
}

} // namespace amp_ui
