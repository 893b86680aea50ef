#pragma once

#include "framework/dsp/wdf/kit/ExactlyEqual.h"
#include "framework/dsp/wdf/kit/WavePort.h"

namespace amp_dsp::wdf::kit
{
/** Resistor: matched to its port (port resistance = resistance), so it reflects nothing. */
template <typename T>
class Resistor final : public WavePort<T>
{
public:
    explicit Resistor (T resistance) noexcept { this->setPortResistance (resistance); }

    /** A new value reaches the parent only when it differs from the present one. */
    void setResistance (T resistance) noexcept
    {
        if (! exactlyEqual (resistance, this->R))
            this->setPortResistance (resistance);
    }

    T resistance() const noexcept { return this->R; }

    static constexpr bool reflectsNothing = true;

    /** Always 0, so the port's reflected wave stays the 0 it was built with. */
    T reflected() noexcept { return T (0); }

    void incident (T x) noexcept { this->a = x; }
};
} // namespace amp_dsp::wdf::kit
