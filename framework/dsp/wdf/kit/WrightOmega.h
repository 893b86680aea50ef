#pragma once

#include "framework/dsp/wdf/kit/Exp.h"
#include "framework/dsp/wdf/kit/Log.h"
#include "framework/dsp/wdf/kit/WrightOmegaTable.h"

#include <cmath>

namespace amp_dsp::wdf::kit
{
/** Wright omega function omega(x), the y > 0 with y + ln y = x: within 1e-12 relative from -40 to
    136, about 1e-10 above.

    It sits on the serial chain of every diode solution, so the common range takes neither an
    iteration nor an exponential: from -40 to 136 a tabulated polynomial piece. Below
    -40 omega is e^x to double precision (the next term of its series, e^2x, is below 5e-18 of
    it). Above 136 the asymptotic x - ln x + ln x / x (good to about 1e-5) is refined by one
    Newton step on y + ln y = x, which squares its relative error. */
inline double wrightOmega (double x) noexcept
{
    using namespace wright_omega_table;

    if (x < fineStart)
        return kit::exp (x);

    if (x < coarseStart)
        return evaluatePieces (fine, finePieces, (x - fineStart) * fineInverseStep);

    if (x < coarseStart + coarsePieces / coarseInverseStep)
        return evaluatePieces (coarse, coarsePieces, (x - coarseStart) * coarseInverseStep);

    const double logX = kit::log (x);
    const double y = x - logX + logX / x;
    return y * (1.0 + x - kit::log (y)) / (1.0 + y);
}
} // namespace amp_dsp::wdf::kit
