#pragma once

#include "framework/dsp/wdf/kit/WrightOmegaTable.h"

#include <algorithm>
#include <cmath>

namespace amp_dsp::wdf::kit
{
/** First guess of the Wright omega function omega(x), the y > 0 with y + ln y = x.

    Below -8 the series of the Lambert W function in t = e^x, omega = t - t^2 + 3/2 t^3 - 8/3 t^4,
    is already exact to about 1e-13 relative and needs no refinement. From -8 to 136 a cubic Hermite
    piece between tabulated knots is good to about 1e-5 relative; above 136 the asymptotic
    x - ln x + ln x / x is good to about 1e-5 too. */
inline double wrightOmegaFirstGuess (double x) noexcept
{
    using namespace wright_omega_table;

    if (x < fineStart)
    {
        const double t = std::exp (x);
        return t * (1.0 + t * (-1.0 + t * (1.5 - t * (8.0 / 3.0))));
    }

    // The index is capped because x just below a range's end can round onto the end itself.
    const auto hermite = [] (const Knot* knots, int pieces, double position) noexcept
    {
        const int index = std::min (static_cast<int> (position), pieces - 1);
        const double t = position - index;
        const Knot& k0 = knots[index];
        const Knot& k1 = knots[index + 1];
        const double t2 = t * t;
        const double t3 = t2 * t;
        return (2.0 * t3 - 3.0 * t2 + 1.0) * k0.value + (t3 - 2.0 * t2 + t) * k0.scaledSlope
               + (3.0 * t2 - 2.0 * t3) * k1.value + (t3 - t2) * k1.scaledSlope;
    };

    if (x < coarseStart)
        return hermite (fine, finePieces, (x - fineStart) * fineInverseStep);

    if (x < coarseStart + coarsePieces / coarseInverseStep)
        return hermite (coarse, coarsePieces, (x - coarseStart) * coarseInverseStep);

    const double logX = std::log (x);
    return x - logX + logX / x;
}

/** Wright omega function, accurate to about 1e-10 relative: the first guess refined by one
    Newton step on y + ln y = x, which squares its relative error and halves it at least. */
inline double wrightOmega (double x) noexcept
{
    const double y = wrightOmegaFirstGuess (x);

    if (x < wright_omega_table::fineStart)
        return y;

    // The reciprocal needs only the guess, so its division runs alongside the logarithm.
    const double inverse = 1.0 / (1.0 + y);
    return y * (1.0 + x - std::log (y)) * inverse;
}
} // namespace amp_dsp::wdf::kit
