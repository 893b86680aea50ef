#pragma once

#include "framework/dsp/wdf/ValveKneeTable.h"
#include "framework/dsp/wdf/kit/Exp.h"
#include "framework/dsp/wdf/kit/Log.h"

#include <cstdint>
#include <cstring>

namespace amp_dsp::wdf
{
namespace valve_knee_table
{
static_assert (firstOctave < 0 && firstOctave + numOctaves > 0);
inline constexpr double smallest = 1.0 / static_cast<double> (1 << -firstOctave);
inline constexpr double largest = static_cast<double> (1 << (firstOctave + numOctaves));

constexpr int mantissaBits = 52;
// The bits of w from its exponent's lowest down to its mantissa's top pieceBits count its pieces
// from 2^0; the first piece is that count at 2^firstOctave.
constexpr std::uint64_t firstPieceBits = static_cast<std::uint64_t> (1023 + firstOctave) << pieceBits;
constexpr std::uint64_t positionMask = (std::uint64_t { 1 } << (mantissaBits - pieceBits)) - 1;
constexpr std::uint64_t oneBits = std::uint64_t { 1023 } << mantissaBits;

/** The piece of the table for the bits of w in [smallest, largest) (one double's or each lane's),
    and the bits of 1 + the position across it: the rest of the mantissa, exact as a double's
    fraction. */
template <typename Bits>
[[gnu::always_inline]] inline Bits pieceOf (Bits bits) noexcept { return (bits >> (mantissaBits - pieceBits)) - firstPieceBits; }
template <typename Bits>
[[gnu::always_inline]] inline Bits positionBits (Bits bits) noexcept { return ((bits & positionMask) << pieceBits) | oneBits; }
} // namespace valve_knee_table

/** The formula as written, for w beyond the table (and NaN). */
[[gnu::always_inline]] inline double valveKneeAsWritten (double w) noexcept
{
    return w * kit::exp (-0.45454545454545453 * kit::log (1.0 + kit::exp (2.2 * kit::log (w))));
}

/** The valve curve's knee for negative drive, w (1 + w^2.2)^(-1/2.2) for w >= 0, within 2e-13
    relative.

    Written out it is four exponentials and logarithms in a row, the longest chain in the valve
    stage. From w = 2^-29 to 2^6 a tabulated polynomial piece gives it, found from w's bits alone.
    Below, w^2.2 is under 1e-19 and the result is w itself to double precision; above (beyond any
    grid voltage the circuit reaches), and for NaN, the formula is taken as written. */
[[gnu::always_inline]] inline double valveKnee (double w) noexcept
{
    using namespace valve_knee_table;

    if (w < smallest)
        return w;
    if (! (w < largest))
        return valveKneeAsWritten (w);

    std::uint64_t bits;
    std::memcpy (&bits, &w, sizeof (double));
    double onePlusT;
    const std::uint64_t tBits = positionBits (bits);
    std::memcpy (&onePlusT, &tBits, sizeof (double));
    return kit::evaluatePieceAt (pieces, static_cast<int> (pieceOf (bits)), onePlusT - 1.0);
}

/** The same in each lane. */
[[gnu::always_inline]] inline kit::Lanes valveKnee (kit::Lanes w) noexcept
{
    using namespace valve_knee_table;

    if (! kit::allOf (kit::within (w, smallest, largest)))
        return kit::eachLane (w, [] (double lane) { return valveKnee (lane); });

    const auto bits = reinterpret_cast<kit::LaneBits> (w);
    const auto onePlusT = reinterpret_cast<kit::Lanes> (positionBits (bits));
    return kit::evaluatePieceAt (pieces, __builtin_convertvector (pieceOf (bits), kit::LaneIndices), onePlusT - 1.0);
}
} // namespace amp_dsp::wdf
