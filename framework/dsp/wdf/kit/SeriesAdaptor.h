#pragma once

#include "framework/dsp/wdf/kit/WavePort.h"

namespace amp_dsp::wdf::kit
{
/** Fettweis' three-port series adaptor, its third port adapted (R = R1 + R2) so that its reflected
    wave does not depend on the wave arriving from the parent.

    The parent port is oriented as the one-port the two children form in series: its voltage is
    v1 + v2 and its current that of both children. (With Fettweis' orientation, in which all three
    port voltages add up to zero, every series connection would invert the polarity.) */
template <typename T, typename Port1, typename Port2>
class SeriesAdaptor final : public WavePort<T>, public PortParent
{
public:
    SeriesAdaptor (const Port1& first, const Port2& second) noexcept : port1 (first), port2 (second)
    {
        connectChildren();
        updatePortResistance();
    }

    SeriesAdaptor (const SeriesAdaptor& other) noexcept
        : WavePort<T> (other), PortParent (other), port1 (other.port1), port2 (other.port2), port1Share (other.port1Share)
    {
        connectChildren();
    }

    SeriesAdaptor& operator= (const SeriesAdaptor&) noexcept = default;

    void portResistanceChanged() noexcept override { updatePortResistance(); }

    /** The children, held inside the adaptor: a circuit names its elements through these. */
    Port1& first() noexcept { return port1; }
    Port2& second() noexcept { return port2; }
    const Port1& first() const noexcept { return port1; }
    const Port2& second() const noexcept { return port2; }

    T reflected() noexcept
    {
        if constexpr (Port1::reflectsNothing)
            this->b = port2.reflected();
        else if constexpr (Port2::reflectsNothing)
            this->b = port1.reflected();
        else
            this->b = port1.reflected() + port2.reflected();

        return this->b;
    }

    void incident (T x) noexcept
    {
        this->a = x;
        const T change = port1Share * (x - this->b);
        const T a1 = Port1::reflectsNothing ? change : port1.reflectedWave() + change;
        port1.incident (a1);
        port2.incident (x - a1);
    }

private:
    void connectChildren() noexcept
    {
        port1.connectParent (*this);
        port2.connectParent (*this);
    }

    void updatePortResistance() noexcept
    {
        const T r = port1.portResistance() + port2.portResistance();
        port1Share = port1.portResistance() / r;
        this->setPortResistance (r);
    }

    Port1 port1;
    Port2 port2;
    T port1Share = T (0.5);
};
} // namespace amp_dsp::wdf::kit
