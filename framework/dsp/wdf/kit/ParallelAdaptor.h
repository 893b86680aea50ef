#pragma once

#include "framework/dsp/wdf/kit/WavePort.h"

namespace amp_dsp::wdf::kit
{
/** Fettweis' three-port parallel adaptor, its third port adapted (G = G1 + G2) so that its reflected
    wave does not depend on the wave arriving from the parent. All three ports share one voltage. */
template <typename T, typename Port1, typename Port2>
class ParallelAdaptor final : public WavePort<T>, public PortParent
{
public:
    ParallelAdaptor (const Port1& first, const Port2& second) noexcept : port1 (first), port2 (second)
    {
        connectChildren();
        updatePortResistance();
    }

    ParallelAdaptor (const ParallelAdaptor& other) noexcept
        : WavePort<T> (other),
          PortParent (other),
          port1 (other.port1),
          port2 (other.port2),
          port1Share (other.port1Share),
          port2Share (other.port2Share)
    {
        connectChildren();
    }

    ParallelAdaptor& operator= (const ParallelAdaptor&) noexcept = default;

    void portResistanceChanged() noexcept override { updatePortResistance(); }

    /** The children, held inside the adaptor: a circuit names its elements through these. */
    Port1& first() noexcept { return port1; }
    Port2& second() noexcept { return port2; }
    const Port1& first() const noexcept { return port1; }
    const Port2& second() const noexcept { return port2; }

    T reflected() noexcept
    {
        if constexpr (Port1::reflectsNothing)
            this->b = port2Share * port2.reflected();
        else if constexpr (Port2::reflectsNothing)
            this->b = port1Share * port1.reflected();
        else
            this->b = port1Share * port1.reflected() + port2Share * port2.reflected();

        return this->b;
    }

    void incident (T x) noexcept
    {
        this->a = x;
        port1.incident (waveTowards (port1, x));
        port2.incident (waveTowards (port2, x));
    }

private:
    void connectChildren() noexcept
    {
        port1.connectParent (*this);
        port2.connectParent (*this);
    }

    template <typename Port>
    T waveTowards (const Port& port, T x) const noexcept
    {
        if constexpr (Port::reflectsNothing)
            return x + this->b;
        else
            return x + this->b - port.reflectedWave();
    }

    void updatePortResistance() noexcept
    {
        const T g = port1.portConductance() + port2.portConductance();
        port1Share = port1.portConductance() / g;
        port2Share = port2.portConductance() / g;
        this->setPortResistance (T (1) / g);
    }

    Port1 port1;
    Port2 port2;
    T port1Share = T (0.5);
    T port2Share = T (0.5);
};
} // namespace amp_dsp::wdf::kit
