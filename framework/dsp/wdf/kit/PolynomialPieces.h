#pragma once

#include "framework/dsp/wdf/kit/TwoLanes.h"

#include <algorithm>
#include <cstdint>

namespace amp_dsp::wdf::kit
{
/** One piece of a tabulated function: the sum of coefficients[k] t^k, t going from 0 to 1 over
    the piece. The tables come from tools/polynomial_pieces.py. */
struct PolynomialPiece
{
    static constexpr int degree = 7;
    double coefficients[degree + 1];
};

/** The piece's polynomial at t in Estrin's scheme, which keeps its chain to three
    multiplications deep; c (k) gives coefficient k. */
template <typename T, typename Coefficient>
[[gnu::always_inline]] inline T evaluatePiece (const Coefficient& c, T t) noexcept
{
    const T t2 = t * t;
    const T t4 = t2 * t2;
    return ((c (0) + c (1) * t) + t2 * (c (2) + c (3) * t)) + t4 * ((c (4) + c (5) * t) + t2 * (c (6) + c (7) * t));
}

/** A tabulated function at a position counted in pieces from the table's start, 0 <= position <=
    count. The index is capped because a position just below the end can round onto the end
    itself. */
[[gnu::always_inline]] inline double evaluatePieces (const PolynomialPiece* pieces, int count, double position) noexcept
{
    const int index = std::min (static_cast<int> (position), count - 1);
    const double t = position - index;
    const double* c = pieces[index].coefficients;
    return evaluatePiece ([c] (int k) { return c[k]; }, t);
}

/** The same in each lane, every lane's position inside the table. */
[[gnu::always_inline]] inline Lanes evaluatePieces (const PolynomialPiece* pieces, int count, Lanes position) noexcept
{
    // 32-bit indices, as the double version's: x86-64 converts two doubles to and from those
    // in one instruction each, and 64-bit ones one lane at a time.
    using Indices = std::int32_t __attribute__ ((vector_size (8)));
    const Indices truncated = __builtin_convertvector (position, Indices);
    const Indices index = (count - 1 < truncated) ? Indices {} + (count - 1) : truncated;
    const Lanes t = position - __builtin_convertvector (index, Lanes);
    const double* first = pieces[index[0]].coefficients;
    const double* second = pieces[index[1]].coefficients;

    // Two neighbouring coefficients of each piece in one load, then the lanes sorted by coefficient.
    Lanes c[PolynomialPiece::degree + 1];
    for (int k = 0; k <= PolynomialPiece::degree; k += 2)
    {
        Lanes a;
        Lanes b;
        __builtin_memcpy (&a, first + k, sizeof (Lanes));
        __builtin_memcpy (&b, second + k, sizeof (Lanes));
        c[k] = __builtin_shuffle (a, b, LaneMask { 0, 2 });
        c[k + 1] = __builtin_shuffle (a, b, LaneMask { 1, 3 });
    }
    return evaluatePiece ([&c] (int k) { return c[k]; }, t);
}
} // namespace amp_dsp::wdf::kit
