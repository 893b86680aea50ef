/*
 * Takes a signal up through a chain of half-band stages, each doubling the rate, and back down
 * through the same chain in reverse. The constructor designs the stages; initProcessing must then
 * size their state and the buffers before a block can run. buffers[n] takes what stage n writes on
 * the way up and feeds it on the way down, so changes made in the returned top buffer are what
 * processSamplesDown reads. For one channel through IIR stages, the top two run merged and skip
 * the buffer between them.
 */
#include "framework/dsp/oversampling/HalfBandOversampler.h"

#include "framework/dsp/oversampling/EquirippleFirHalfBand.h"
#include "framework/dsp/oversampling/PolyphaseIirHalfBand.h"

#include <algorithm>

namespace amp_dsp
{

namespace
{
    /** Stage n of the cascade, designed as juce::dsp::Oversampling designs it at maximum quality. */
    std::unique_ptr<HalfBandStage> makeStage (HalfBandOversampler::Filter filter, size_t n)
    {
        // After the first stage the signal fills only the lower part of the band, so later stages
        // can have wider transitions and less attenuation. Stage 2, for example, gets -70 dB up
        // and -55 dB down.
        const auto transitionUp = 0.10f * (n == 0 ? 0.5f : 1.0f);
        const auto transitionDown = 0.12f * (n == 0 ? 0.5f : 1.0f);
        const auto stopbandUp = -90.0f + 10.0f * (float) n;
        const auto stopbandDown = -75.0f + 10.0f * (float) n;

        if (filter == HalfBandOversampler::Filter::polyphaseIir)
            return std::make_unique<PolyphaseIirHalfBand> (transitionUp, stopbandUp, transitionDown, stopbandDown);

        return std::make_unique<EquirippleFirHalfBand> (transitionUp, stopbandUp, transitionDown, stopbandDown);
    }
}

HalfBandOversampler::HalfBandOversampler (size_t channels, size_t numStages, Filter filter)
    : numChannels (std::clamp (channels, (size_t) 1, HalfBandStage::maximumChannels)),
      filterKind (filter)
{
    // At least one stage is needed: the way up returns the last buffer and counts back from the
    // last stage.
    jassert (channels == numChannels && numStages > 0);

    for (size_t n = 0; n < numStages; ++n)
        stages.push_back (makeStage (filter, n));

    buffers.resize (stages.size());
}

void HalfBandOversampler::initProcessing (size_t maximumSamplesBeforeOversampling)
{
    auto samples = maximumSamplesBeforeOversampling;

    for (size_t n = 0; n < stages.size(); ++n)
    {
        // prepare counts at the stage's lower rate, so it comes before the doubling, and the
        // stage's buffer after it. A maximum of 512 gives buffers of 1024, 2048 and 4096 samples,
        // plus scratch.
        stages[n]->prepare (numChannels, samples);
        samples *= 2;

        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            buffers[n].channels[channel].assign (samples + HalfBandStage::scratchSamples, 0.0f);
            // Taken after assign, which may move the vector's storage.
            buffers[n].pointers[channel] = buffers[n].channels[channel].data();
        }
    }

    reset();
}

void HalfBandOversampler::reset() noexcept
{
    for (auto& stage : stages)
        stage->reset();

    for (auto& buffer : buffers)
        for (auto& channel : buffer.channels)
            std::fill (channel.begin(), channel.end(), 0.0f);
}

float HalfBandOversampler::getLatencyInSamples() const noexcept
{
    // Each stage's latency counts at its own higher rate.
    auto latency = 0.0f;
    size_t factor = 1;

    for (auto& stage : stages)
    {
        // Stages with latencies of 10 and 6 add 10 / 2 + 6 / 4 = 6.5 samples at the base rate.
        factor *= 2;
        latency += stage->getLatencyInSamples() / (float) factor;
    }

    return latency;
}

bool HalfBandOversampler::runsTopPairTogether (size_t channels) const noexcept
{
    // The filter kind is part of the test because the callers cast the top two stages to
    // PolyphaseIirHalfBand on the strength of it.
    return channels == 1 && filterKind == Filter::polyphaseIir && stages.size() >= 2;
}

juce::dsp::AudioBlock<float> HalfBandOversampler::processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept
{
    const auto channels = std::min (input.getNumChannels(), numChannels);
    const float* inputPointers[HalfBandStage::maximumChannels] {};
    for (size_t channel = 0; channel < channels; ++channel)
        inputPointers[channel] = input.getChannelPointer (channel);

    auto samples = input.getNumSamples();
    const float* const* stageInput = inputPointers;

    const auto last = stages.size() - 1;
    // The count of stages that run by themselves. With three stages run as a mono IIR chain it is
    // 1, leaving stages 1 and 2 to the pair; otherwise it is 3 and the pair is skipped.
    const auto alone = runsTopPairTogether (channels) ? last - 1 : stages.size();

    for (size_t n = 0; n < alone; ++n)
    {
        stages[n]->up (stageInput, buffers[n].pointers, channels, samples);
        stageInput = buffers[n].pointers;
        samples *= 2;
    }

    if (alone < stages.size())
    {
        static_cast<PolyphaseIirHalfBand&> (*stages[alone])
            .upMonoThenThrough (static_cast<PolyphaseIirHalfBand&> (*stages[last]), stageInput[0], buffers[last].pointers[0], samples);
        samples *= 4;
    }

    return { buffers.back().pointers, channels, samples };
}

void HalfBandOversampler::processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept
{
    const auto channels = std::min (output.getNumChannels(), numChannels);
    float* outputPointers[HalfBandStage::maximumChannels] {};
    for (size_t channel = 0; channel < channels; ++channel)
        outputPointers[channel] = output.getChannelPointer (channel);

    auto n = stages.size();

    if (runsTopPairTogether (channels))
    {
        // n now names the lower stage of the pair, and the loop below goes on from the stage under
        // it. With two stages n is 0, so the pair writes straight to the output and the loop does
        // nothing.
        n -= 2;
        auto* pairOutput = n > 0 ? buffers[n - 1].pointers[0] : outputPointers[0];
        static_cast<PolyphaseIirHalfBand&> (*stages[n])
            .downMonoAfter (static_cast<PolyphaseIirHalfBand&> (*stages[n + 1]), buffers[n + 1].pointers[0], pairOutput,
                            output.getNumSamples() << n);
    }

    while (n-- > 0)
    {
        auto* const* stageOutput = n > 0 ? buffers[n - 1].pointers : outputPointers;
        // The count is at the stage's lower rate: for 64 output samples, stage 2 reads 512 and
        // writes 256.
        stages[n]->down (buffers[n].pointers, stageOutput, channels, output.getNumSamples() << n);
    }
}

} // namespace amp_dsp
