#pragma once

#include "framework/dsp/wdf/kit/OnePortRoot.h"

namespace amp_dsp::wdf::kit
{
/** Ideal voltage source at the root of a tree: it holds the port voltage at the source voltage
    whatever the tree's port resistance, so it reflects 2 Vs - a. */
template <typename T, typename Port>
class IdealVoltageSource final : public OnePortRoot<T, Port>
{
public:
    explicit IdealVoltageSource (const Port& tree) noexcept : OnePortRoot<T, Port> (tree) {}

    void portResistanceChanged() noexcept override {}

    void setVoltage (T volts) noexcept { sourceVoltage = volts; }

    /** One sample: waves up to the root, the root's reflection, waves back down. */
    void evaluate() noexcept
    {
        this->a = this->child.reflected();
        this->b = T (2) * sourceVoltage - this->a;
        this->child.incident (this->b);
    }

private:
    T sourceVoltage = T (0);
};
} // namespace amp_dsp::wdf::kit
