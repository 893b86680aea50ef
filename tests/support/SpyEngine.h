/*
 * Takes the place of a real engine and notes each prepare, reset, parameter change and block in
 * public lists and counters, which a test reads afterwards.
 */
#pragma once

#include "framework/dsp/AmpEngine.h"

#include <vector>

namespace test_support
{

/** An engine that records what the processor asks of it and leaves the audio alone. */
class SpyEngine : public amp_dsp::AmpEngine
{
public:
    struct Received { unsigned index; float value; };

    void prepare (const juce::dsp::ProcessSpec& spec) override { preparedSpecs.push_back (spec); }
    void reset() override { ++resets; }
    void setParameter (unsigned index, float value) override
    {
        // Once the reserved room is full, further changes are dropped, so recording never makes
        // the vector allocate.
        if (received.size() < received.capacity())
            received.push_back ({ index, value });
    }
    void process (juce::dsp::AudioBlock<float>&) override { ++blocks; }
    // Reports whatever level the test has put in meter.
    float getMeterValue() const override { return meter; }
    const char* getName() const override { return "spy"; }

    SpyEngine() { received.reserve (4096); preparedSpecs.reserve (64); }

    std::vector<Received> received;
    std::vector<juce::dsp::ProcessSpec> preparedSpecs;
    int resets = 0;
    int blocks = 0;
    float meter = 0.0f;
};

} // namespace test_support
