#pragma once

#include "framework/dsp/wdf/kit/OnePortRoot.h"
#include "framework/dsp/wdf/kit/WrightOmega.h"

#include <cmath>

namespace amp_dsp::wdf::kit
{
/** Two identical diodes in anti-parallel at the root of a tree: i = 2 Is sinh (v / (n Vt)).

    Solved in closed form as in Werner et al. (2015), each diode's current taken as if the other
    were absent: b = a - 2 Vt lambda (omega (ln (R Is / Vt) + lambda a / Vt)
    - omega (ln (R Is / Vt) - lambda a / Vt)), lambda = sign (a). What this neglects is the reverse
    diode's tiny current shifting the shared voltage: a few 1e-4 to 1e-3 of R Is in b. */
template <typename T, typename Port>
class DiodePair final : public OnePortRoot<T, Port>
{
public:
    DiodePair (const Port& tree, T saturationCurrent, T thermalVoltage, T numDiodes = T (1)) noexcept
        : OnePortRoot<T, Port> (tree), Is (saturationCurrent), Vt (numDiodes * thermalVoltage), inverseVt (T (1) / Vt)
    {
        portResistanceChanged();
    }

    void portResistanceChanged() noexcept override
    {
        const T logRIsOverVt = std::log (this->child.portResistance() * Is / Vt);
        forward = AffineWrightOmega (inverseVt, logRIsOverVt);
        reverse = AffineWrightOmega (-inverseVt, logRIsOverVt);
    }

    /** One sample: waves up to the root, the pair's reflection, waves back down. Returns the
        pair's voltage, (a + b) / 2, from the waves still in hand. */
    T evaluate() noexcept
    {
        const T incidentNow = this->child.reflected();
        const T v = voltageFor (incidentNow);
        this->a = incidentNow;
        this->b = T (2) * v - incidentNow;
        this->child.incident (this->b);
        return v;
    }

    /** The pair's voltage (a + b) / 2 = a - lambda Vt (omega (...) - omega (...)) when the tree
        sends it the wave a: for circuits that solve their tree around the pair in closed form. */
    template <typename Wave>
    [[gnu::always_inline]] Wave voltageFor (Wave incidentWave) const noexcept
    {
        const Wave magnitude = abs (incidentWave);
        const Wave lambdaVt = select (incidentWave >= 0.0, Vt.template as<Wave>(), negativeVt.template as<Wave>());
        const Wave difference = forward (magnitude) - reverse (magnitude);
        return incidentWave - lambdaVt * difference;
    }

private:
    T Is;
    LaneConstant<T> Vt;
    LaneConstant<T> negativeVt = -Vt;
    T inverseVt;
    AffineWrightOmega forward; // omega (ln (R Is / Vt) + |a| / Vt)
    AffineWrightOmega reverse; // omega (ln (R Is / Vt) - |a| / Vt)
};
} // namespace amp_dsp::wdf::kit
