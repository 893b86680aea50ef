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
        rIs = this->child.portResistance() * Is;
        omega = AffineWrightOmega (inverseVt, std::log (rIs / Vt) + rIs / Vt);
    }

    /** One sample: waves up to the root, the diode's reflection, waves back down. Returns the
        diode's voltage, (a + b) / 2, from the waves still in hand, so that a circuit reading its
        grid voltage does not wait for them to come back from memory. */
    T evaluate() noexcept
    {
        const T incidentNow = this->child.reflected();
        const T v = voltageFor (incidentNow);
        this->a = incidentNow;
        this->b = T (2) * v - incidentNow;
        this->child.incident (this->b);
        return v;
    }

    /** The diode's voltage (a + b) / 2 = a + R Is - Vt omega (...) when the tree sends it the wave
        a: for circuits that solve their tree around the diode in closed form. */
    template <typename Wave>
    Wave voltageFor (Wave incidentWave) const noexcept
    {
        return (incidentWave + rIs) - Vt * omega (incidentWave);
    }

private:
    T Is;
    LaneConstant<T> Vt;
    T inverseVt;
    LaneConstant<T> rIs = T (0);
    AffineWrightOmega omega;
};
} // namespace amp_dsp::wdf::kit
