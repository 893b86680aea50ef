#pragma once

#include "framework/dsp/wdf/kit/OnePortRoot.h"
#include "framework/dsp/wdf/kit/WrightOmega.h"

#include <cmath>

namespace amp_dsp::wdf::kit
{
/** Shockley diode (or a chain of identical diodes) at the root of a tree, anode at the port's
    positive terminal: i = Is (exp (v / (n Vt)) - 1).

    With v = (a + b) / 2 and i = (a - b) / 2R the port equation has the closed-form solution of
    Werner et al. (2015): b = a + 2 R Is - 2 Vt omega (ln (R Is / Vt) + (a + R Is) / Vt), Vt taken
    n times, omega being the Wright omega function. */
template <typename T, typename Port>
class Diode final : public OnePortRoot<T, Port>
{
public:
    Diode (const Port& tree, T saturationCurrent, T thermalVoltage, T numDiodes = T (1)) noexcept
        : OnePortRoot<T, Port> (tree), Is (saturationCurrent), Vt (numDiodes * thermalVoltage), inverseVt (T (1) / Vt)
    {
        portResistanceChanged();
    }

    void portResistanceChanged() noexcept override
    {
        const T rIs = this->child.portResistance() * Is;
        twoRIs = T (2) * rIs;
        omegaOffset = std::log (rIs / Vt) + rIs / Vt;
    }

    /** One sample: waves up to the root, the diode's reflection, waves back down. Returns the
        diode's voltage, (a + b) / 2, from the waves still in hand, so that a circuit reading its
        grid voltage does not wait for them to come back from memory. */
    T evaluate() noexcept
    {
        const T incidentNow = this->child.reflected();
        const T reflectedNow = incidentNow + twoRIs - T (2) * Vt * static_cast<T> (wrightOmega (omegaOffset + incidentNow * inverseVt));
        this->a = incidentNow;
        this->b = reflectedNow;
        this->child.incident (reflectedNow);
        return T (0.5) * (incidentNow + reflectedNow);
    }

private:
    T Is;
    T Vt;
    T inverseVt;
    T twoRIs = T (0);
    T omegaOffset = T (0);
};
} // namespace amp_dsp::wdf::kit
