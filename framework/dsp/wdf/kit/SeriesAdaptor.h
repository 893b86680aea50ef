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
    SeriesAdaptor (Port1& first, Port2& second) noexcept : port1 (first), port2 (second)
    {
        port1.connectParent (*this);
        port2.connectParent (*this);
        updatePortResistance();
    }

    SeriesAdaptor& operator= (const SeriesAdaptor& other) noexcept
    {
        WavePort<T>::operator= (other);
        port1Share = other.port1Share;
        return *this;
    }

    void portResistanceChanged() noexcept override { updatePortResistance(); }

    /** The children, reached through the adaptor's own wiring: a circuit that reads a wave just
        sent down this way gets it straight back, where the element's own name would make the
        compiler fetch it from memory again. */
    Port1& first() noexcept { return port1; }
    Port2& second() noexcept { return port2; }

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
    void updatePortResistance() noexcept
    {
        const T r = port1.portResistance() + port2.portResistance();
        port1Share = port1.portResistance() / r;
        this->setPortResistance (r);
    }

    Port1& port1;
    Port2& port2;
    T port1Share = T (0.5);
};
} // namespace amp_dsp::wdf::kit
