#pragma once

#include "framework/dsp/wdf/kit/PortParent.h"

namespace amp_dsp::wdf::kit
{
/** Ideal voltage source at the root of a tree: it holds the port voltage at the source voltage
    whatever the tree's port resistance, so it reflects 2 Vs - a. */
template <typename T, typename Port>
class IdealVoltageSource final : public PortParent
{
public:
    explicit IdealVoltageSource (Port& child) noexcept : port (child) { port.connectParent (*this); }

    IdealVoltageSource& operator= (const IdealVoltageSource& other) noexcept
    {
        sourceVoltage = other.sourceVoltage;
        a = other.a;
        b = other.b;
        return *this;
    }

    void portResistanceChanged() noexcept override {}

    void setVoltage (T volts) noexcept { sourceVoltage = volts; }

    /** One sample: waves up to the root, the root's reflection, waves back down. */
    void evaluate() noexcept
    {
        a = port.reflected();
        b = T (2) * sourceVoltage - a;
        port.incident (b);
    }

    T incidentWave() const noexcept { return a; }
    T reflectedWave() const noexcept { return b; }

private:
    Port& port;
    T sourceVoltage = T (0);
    T a = T (0);
    T b = T (0);
};
} // namespace amp_dsp::wdf::kit
