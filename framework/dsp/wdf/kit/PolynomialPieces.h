#pragma once

#include <algorithm>

namespace amp_dsp::wdf::kit
{
/** One piece of a tabulated function: the sum of coefficients[k] t^k, t going from 0 to 1 over
    the piece. The tables come from tools/polynomial_pieces.py. */
struct PolynomialPiece
{
    static constexpr int degree = 7;
    double coefficients[degree + 1];
};

/** A tabulated function at a position counted in pieces from the table's start, 0 <= position <=
    count. The index is capped because a position just below the end can round onto the end
    itself. Estrin's scheme keeps the polynomial's chain to three multiplications deep. */
[[gnu::always_inline]] inline double evaluatePieces (const PolynomialPiece* pieces, int count, double position) noexcept
{
    const int index = std::min (static_cast<int> (position), count - 1);
    const double t = position - index;
    const double* c = pieces[index].coefficients;
    const double t2 = t * t;
    const double t4 = t2 * t2;
    return ((c[0] + c[1] * t) + t2 * (c[2] + c[3] * t)) + t4 * ((c[4] + c[5] * t) + t2 * (c[6] + c[7] * t));
}
} // namespace amp_dsp::wdf::kit
