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
    explicit IdealVoltageSource (const Port& tree) noexcept : child (tree) { child.connectParent (*this); }

    IdealVoltageSource (const IdealVoltageSource& other) noexcept
        : PortParent (other), child (other.child), sourceVoltage (other.sourceVoltage), a (other.a), b (other.b)
    {
        child.connectParent (*this);
    }

    IdealVoltageSource& operator= (const IdealVoltageSource&) noexcept = default;

    void portResistanceChanged() noexcept override {}

    /** The tree below the source, held inside it. */
    Port& port() noexcept { return child; }
    const Port& port() const noexcept { return child; }

    void setVoltage (T volts) noexcept { sourceVoltage = volts; }

    /** One sample: waves up to the root, the root's reflection, waves back down. */
    void evaluate() noexcept
    {
        a = child.reflected();
        b = T (2) * sourceVoltage - a;
        child.incident (b);
    }

    T incidentWave() const noexcept { return a; }
    T reflectedWave() const noexcept { return b; }

private:
    Port child;
    T sourceVoltage = T (0);
    T a = T (0);
    T b = T (0);
};
} // namespace amp_dsp::wdf::kit
