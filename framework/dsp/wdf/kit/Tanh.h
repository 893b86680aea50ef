#pragma once

#include "framework/dsp/wdf/kit/ExactlyEqual.h"
#include "framework/dsp/wdf/kit/TanhTable.h"
#include "framework/dsp/wdf/kit/TwoLanes.h"

#include <cmath>

namespace amp_dsp::wdf::kit
{
/** tanh x for |x| < 0.5: x + x^3 P(x^2), P a degree-9 fit from tools/tanh_polynomial.py, evaluated
    in Estrin's scheme for a short chain. Near zero, where 1 - 2 / (e^2|x| + 1) would lose the small
    result's low bits, this keeps them. */
template <typename T>
[[gnu::always_inline]] inline T tanhNearZero (T x) noexcept
{
    const T s = x * x;
    const T s2 = s * s;
    const T s4 = s2 * s2;
    const T low = (-0.33333333333333715 + 0.13333333333367983 * s) + s2 * (-0.05396825397230821 + 0.02186948827803484 * s);
    const T middle = (-0.008863225931023634 + 0.003591980164452516 * s) + s2 * (-0.0014545523506506331 + 0.0005832765595344801 * s);
    const T high = -0.0002174081794632025 + 5.620719099332686e-05 * s;
    // Where x^2 underflows, tanh x is x; this also keeps the sign of -0.
    if constexpr (std::is_same_v<T, double>)
        return exactlyEqual (s, 0.0) ? x : x + (x * s) * (low + s4 * (middle + s4 * high));
    else
        return select (exactlyZero (s), x, x + (x * s) * (low + s4 * (middle + s4 * high)));
}

/** Hyperbolic tangent within 5e-14 relative, for the saturating curves of the circuits: from
    |x| = 0.5 a tabulated polynomial piece (tools/tanh_table.py), shorter than an exponential and a
    division. Nearer zero it is tanhNearZero; from 20.5, where tanh rounds to 1, it is 1; NaN stays
    NaN. */
[[gnu::always_inline]] inline double tabulatedTanh (double x) noexcept
{
    using namespace tanh_table;

    const double magnitude = std::abs (x);
    if (magnitude < start)
        return tanhNearZero (x);

    const double position = (magnitude - start) * inverseStep;
    if (position < numPieces)
        return std::copysign (evaluatePieces (pieces, numPieces, position), x);

    return std::isnan (x) ? x : std::copysign (1.0, x);
}

/** The same in each lane. */
[[gnu::always_inline]] inline Lanes tabulatedTanh (Lanes x) noexcept
{
    using namespace tanh_table;

    const Lanes magnitude = abs (x);
    const LaneMask nearZero = magnitude < start;
    if (allOf (nearZero))
        return tanhNearZero (x);

    const Lanes position = (magnitude - start) * inverseStep;
    if (noneOf (nearZero) && allOf (position < numPieces))
        return copysign (evaluatePieces (pieces, numPieces, position), x);

    return eachLane (x, [] (double v) { return tabulatedTanh (v); });
}
} // namespace amp_dsp::wdf::kit
