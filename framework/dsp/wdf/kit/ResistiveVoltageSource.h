#pragma once

#include "framework/dsp/wdf/kit/ExactlyEqual.h"
#include "framework/dsp/wdf/kit/WavePort.h"

namespace amp_dsp::wdf::kit
{
/** Voltage source with a series resistance, matched to its port: it reflects its own voltage. */
template <typename T>
class ResistiveVoltageSource final : public WavePort<T>
{
public:
    explicit ResistiveVoltageSource (T seriesResistance) noexcept { this->setPortResistance (seriesResistance); }

    /** A new value reaches the parent only when it differs from the present one. */
    void setResistance (T resistance) noexcept
    {
        if (! exactlyEqual (resistance, this->R))
            this->setPortResistance (resistance);
    }

    T resistance() const noexcept { return this->R; }

    void setVoltage (T volts) noexcept { sourceVoltage = volts; }
    T getVoltage() const noexcept { return sourceVoltage; }

    T reflected() noexcept
    {
        this->b = sourceVoltage;
        return this->b;
    }

    void incident (T x) noexcept { this->a = x; }

private:
    T sourceVoltage = T (0);
};
} // namespace amp_dsp::wdf::kit
