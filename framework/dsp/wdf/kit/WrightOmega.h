#pragma once

#include "framework/dsp/wdf/kit/Exp.h"
#include "framework/dsp/wdf/kit/Log.h"
#include "framework/dsp/wdf/kit/WrightOmegaTable.h"

#include <algorithm>
#include <cmath>

namespace amp_dsp::wdf::kit
{
/** Wright omega function omega(x), the y > 0 with y + ln y = x, accurate to about 4e-11 relative.

    It sits on the serial chain of every diode solution, so the common range takes neither an
    iteration nor an exponential: from -40 to 136 a tabulated degree-6 polynomial per piece. Below
    -40 omega is e^x to double precision (the next term of its series, e^2x, is below 5e-18 of
    it). Above 136 the asymptotic x - ln x + ln x / x (good to about 1e-5) is refined by one
    Newton step on y + ln y = x, which squares its relative error. */
inline double wrightOmega (double x) noexcept
{
    using namespace wright_omega_table;

    if (x < fineStart)
        return kit::exp (x);

    // The index is capped because x just below a range's end can round onto the end itself.
    // Estrin's scheme keeps the polynomial's chain to three multiplications deep.
    const auto polynomial = [] (const Piece* table, int count, double position) noexcept
    {
        const int index = std::min (static_cast<int> (position), count - 1);
        const double t = position - index;
        const double* c = table[index].coefficients;
        const double t2 = t * t;
        const double t4 = t2 * t2;
        return ((c[0] + c[1] * t) + t2 * (c[2] + c[3] * t)) + t4 * ((c[4] + c[5] * t) + t2 * c[6]);
    };

    if (x < coarseStart)
        return polynomial (fine, finePieces, (x - fineStart) * fineInverseStep);

    if (x < coarseStart + coarsePieces / coarseInverseStep)
        return polynomial (coarse, coarsePieces, (x - coarseStart) * coarseInverseStep);

    const double logX = kit::log (x);
    const double y = x - logX + logX / x;
    return y * (1.0 + x - kit::log (y)) / (1.0 + y);
}
} // namespace amp_dsp::wdf::kit
