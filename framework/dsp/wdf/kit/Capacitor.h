#pragma once

#include "framework/dsp/wdf/kit/ExactlyEqual.h"
#include "framework/dsp/wdf/kit/WavePort.h"

namespace amp_dsp::wdf::kit
{
/** Capacitor discretised with the bilinear transform (Fettweis): with port resistance 1 / (2 C fs)
    its reflectance is z^-1, so it sends back the wave it received one sample earlier. That
    incident wave is its memory, kept in the port itself. */
template <typename T>
class Capacitor final : public WavePort<T>
{
public:
    explicit Capacitor (T capacitanceFarads, T sampleRateHz = T (48000)) noexcept
        : capacitance (capacitanceFarads), sampleRate (sampleRateHz)
    {
        updatePortResistance();
    }

    /** A new value reaches the parent only when it differs from the present one. */
    void setCapacitance (T newCapacitance) noexcept
    {
        if (exactlyEqual (newCapacitance, capacitance))
            return;

        capacitance = newCapacitance;
        updatePortResistance();
    }

    /** Takes the rate (the port resistance follows) and clears the memory. */
    void prepare (T sampleRateHz) noexcept
    {
        sampleRate = sampleRateHz;
        updatePortResistance();
        reset();
    }

    void reset() noexcept { this->a = T (0); }

    T getCapacitance() const noexcept { return capacitance; }
    T getMemory() const noexcept { return this->a; }

    T reflected() noexcept
    {
        this->b = this->a;
        return this->b;
    }

    void incident (T x) noexcept { this->a = x; }

private:
    void updatePortResistance() noexcept { this->setPortResistance (T (1) / (T (2) * capacitance * sampleRate)); }

    T capacitance;
    T sampleRate;
};
} // namespace amp_dsp::wdf::kit
