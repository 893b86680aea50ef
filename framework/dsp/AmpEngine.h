#pragma once

#include <juce_dsp/juce_dsp.h>

namespace amp_dsp
{

/** An amplifier model driven by the processor base inside its oversampled section.

    The engine always runs at the oversampled rate and processes the oversampled block in place,
    sample by sample and without look-ahead, so it adds no latency. It takes no locks and
    allocates nothing after construction; the processor runs it under flush-to-zero.
*/
class AmpEngine
{
public:
    virtual ~AmpEngine() = default;

    /** Only the sample rate of the oversampled spec is read. */
    virtual void prepare (const juce::dsp::ProcessSpec& spec) = 0;

    /** Clears the signal state; parameters and component values stay. */
    virtual void reset() = 0;

    /** The product processor's channel for its own parameters; the engine clamps the values. */
    virtual void setParameter (unsigned index, float value) = 0;

    virtual void process (juce::dsp::AudioBlock<float>& block) = 0;

    /** The value the processor hands to the editor's meter after every block. */
    virtual float getMeterValue() const = 0;

    virtual const char* getName() const = 0;
};

} // namespace amp_dsp
