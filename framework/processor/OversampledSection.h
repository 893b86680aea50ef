#pragma once

#include "framework/dsp/AmpEngine.h"
#include "framework/dsp/oversampling/HalfBandOversampler.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>

namespace amp_ui
{

/** The engine between up- and down-sampling, with every oversampling configuration prebuilt.

    Factor index 0, 1, 2 means 2x, 4x, 8x; mode 0 is the polyphase IIR filter and mode 1 the
    equiripple FIR. A change of configuration is taken up at the top of the next block: the
    chosen oversampler is reset, the engine is prepared for the new rate and the output fades in.
*/
class OversampledSection
{
public:
    explicit OversampledSection (amp_dsp::AmpEngine* engine);

    static constexpr int numFactors = 3;
    static constexpr int numModes = 2;

    /** What the parameters ask for; indices outside the table select no oversampler. */
    void request (int factorIndex, int mode) noexcept;

    /** Builds and sizes all six oversamplers (allocates), then takes up the requested one. */
    void prepare (const juce::dsp::ProcessSpec& deviceSpec);
    void reset();
    void process (juce::dsp::AudioBlock<float>& block) noexcept;

    int getActiveFactorIndex() const noexcept { return activeFactorIndex.load(); }
    int getActiveMode() const noexcept { return activeMode.load(); }

    /** Rounded latency at the device rate of the active configuration; 0 when it does not exist. */
    int currentLatencySamples() const noexcept;

    /** The same for any configuration, safe to call from the message thread while audio runs. */
    int latencySamplesFor (int factorIndex, int mode) const noexcept;

private:
    static int positionOf (int factorIndex, int mode) noexcept;
    amp_dsp::HalfBandOversampler* selected() const noexcept;
    void takeUpRequest() noexcept;
    void prepareEngineForFactor();
    void processWithinPreparedSize (juce::dsp::AudioBlock<float>& block) noexcept;
    void applyFadeIn (juce::dsp::AudioBlock<float>& block) noexcept;

    amp_dsp::AmpEngine* engineView;
    juce::dsp::ProcessSpec spec { 48000.0, 512, 2 };
    std::array<std::unique_ptr<amp_dsp::HalfBandOversampler>, numFactors * numModes> oversamplers;
    // Filled in prepare, so the message thread never touches an oversampler being rebuilt.
    std::array<std::atomic<int>, numFactors * numModes> latencies {};
    int requestedFactorIndex = 1, requestedMode = 0;
    std::atomic<int> activeFactorIndex { 1 }, activeMode { 0 };
    int fadeLength = 256, fadeRemaining = 0;
};

} // namespace amp_ui
