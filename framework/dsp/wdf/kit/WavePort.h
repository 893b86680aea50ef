#pragma once

#include "framework/dsp/wdf/kit/PortParent.h"

namespace amp_dsp::wdf::kit
{
/** One wave-digital port with voltage waves: a is the wave arriving at the element (incident), b the
    wave it sends back (reflected), R the port resistance. The port voltage is (a + b) / 2 and the
    current into the element (a - b) / 2R.

    A port belongs by value to the adaptor or root it is connected to, which wires it to itself
    when it is built or copied: a copied port is connected to nothing until then. Assignment copies
    values only and every element keeps its own wiring: assigning one circuit to another of the
    same type gives it the other's complete state. */
template <typename T>
class WavePort
{
public:
    WavePort& operator= (const WavePort& other) noexcept
    {
        R = other.R;
        G = other.G;
        a = other.a;
        b = other.b;
        return *this;
    }

    T portResistance() const noexcept { return R; }
    T portConductance() const noexcept { return G; }
    T incidentWave() const noexcept { return a; }
    T reflectedWave() const noexcept { return b; }
    T voltage() const noexcept { return T (0.5) * (a + b); }
    T current() const noexcept { return T (0.5) * (a - b) * G; }

    void connectParent (PortParent& newParent) noexcept { parent = &newParent; }

    /** True for an element whose reflected wave is always 0 (a matched resistor): adaptors then
        leave its term out instead of adding a product with 0 on every sample. */
    static constexpr bool reflectsNothing = false;

protected:
    WavePort() = default;
    WavePort (const WavePort& other) noexcept : R (other.R), G (other.G), a (other.a), b (other.b) {}
    ~WavePort() = default;

    /** Sets the port resistance and tells the parent, which passes the change up the tree. */
    void setPortResistance (T newResistance) noexcept
    {
        R = newResistance;
        G = T (1) / newResistance;

        if (parent != nullptr)
            parent->portResistanceChanged();
    }

    T R = T (1);
    T G = T (1);
    T a = T (0);
    T b = T (0);

private:
    PortParent* parent = nullptr;
};
} // namespace amp_dsp::wdf::kit
