#pragma once

#include "framework/dsp/wdf/kit/TwoLanes.h"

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

/** The piece's polynomial at t in Estrin's scheme, which keeps its chain to three
    multiplications deep; c (k) gives coefficient k. */
template <typename T, typename Coefficient>
[[gnu::always_inline]] inline T evaluatePiece (const Coefficient& c, T t) noexcept
{
    const T t2 = t * t;
    const T t4 = t2 * t2;
    return ((c (0) + c (1) * t) + t2 * (c (2) + c (3) * t)) + t4 * ((c (4) + c (5) * t) + t2 * (c (6) + c (7) * t));
}

/** A table's piece number index at t. */
[[gnu::always_inline]] inline double evaluatePieceAt (const PolynomialPiece* pieces, int index, double t) noexcept
{
    const double* c = pieces[index].coefficients;
    return evaluatePiece ([c] (int k) { return c[k]; }, t);
}

/** The same in each lane, each lane with its own piece. */
[[gnu::always_inline]] inline Lanes evaluatePieceAt (const PolynomialPiece* pieces, LaneIndices index, Lanes t) noexcept
{
    const double* first = pieces[index[0]].coefficients;
    const double* second = pieces[index[1]].coefficients;

    // Four coefficients of each piece in one load, the two pieces' interleaved so that each
    // step of the scheme works on both lanes of two of its terms at once.
    using Quad = double __attribute__ ((vector_size (32)));
    using QuadMask = std::int64_t __attribute__ ((vector_size (32)));
    Quad firstLow, firstHigh, secondLow, secondHigh;
    __builtin_memcpy (&firstLow, first, sizeof (Quad));
    __builtin_memcpy (&firstHigh, first + 4, sizeof (Quad));
    __builtin_memcpy (&secondLow, second, sizeof (Quad));
    __builtin_memcpy (&secondHigh, second + 4, sizeof (Quad));
    const Quad tt = { t[0], t[1], t[0], t[1] };
    // { c0 + c1 t, c2 + c3 t } and { c4 + c5 t, c6 + c7 t }, each lane's own.
    const Quad low = __builtin_shuffle (firstLow, secondLow, QuadMask { 0, 4, 2, 6 })
                     + __builtin_shuffle (firstLow, secondLow, QuadMask { 1, 5, 3, 7 }) * tt;
    const Quad high = __builtin_shuffle (firstHigh, secondHigh, QuadMask { 0, 4, 2, 6 })
                      + __builtin_shuffle (firstHigh, secondHigh, QuadMask { 1, 5, 3, 7 }) * tt;
    const auto half = [] (Quad q, int which) { return Lanes { q[2 * which], q[2 * which + 1] }; };
    const Lanes t2 = t * t;
    const Lanes t4 = t2 * t2;
    return (half (low, 0) + t2 * half (low, 1)) + t4 * (half (high, 0) + t2 * half (high, 1));
}

/** A tabulated function at a position counted in pieces from the table's start, 0 <= position <=
    count. The index is capped because a position just below the end can round onto the end
    itself. */
[[gnu::always_inline]] inline double evaluatePieces (const PolynomialPiece* pieces, int count, double position) noexcept
{
    const int index = std::min (static_cast<int> (position), count - 1);
    return evaluatePieceAt (pieces, index, position - index);
}

/** The same in each lane, every lane's position inside the table. */
[[gnu::always_inline]] inline Lanes evaluatePieces (const PolynomialPiece* pieces, int count, Lanes position) noexcept
{
    // 32-bit indices, as the double version's: x86-64 converts two doubles to and from those
    // in one instruction each, and 64-bit ones one lane at a time. Capping the position before it
    // is truncated gives the same index in one instruction.
    const LaneIndices index = __builtin_convertvector (min (position, splat<Lanes> (count - 1)), LaneIndices);
    return evaluatePieceAt (pieces, index, position - __builtin_convertvector (index, Lanes));
}
} // namespace amp_dsp::wdf::kit
