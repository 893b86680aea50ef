#pragma once

#include "framework/dsp/wdf/kit/ExpLogTables.h"
#include "framework/dsp/wdf/kit/TwoLanes.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace amp_dsp::wdf::kit
{
/** ln x from x's exponent k, its scaled mantissa z and z's cell: the part of log that is the same
    in every lane. */
template <typename T>
[[gnu::always_inline]] inline T logOfCell (T kd, T z, T centre, T inverseCentre, T logCentre) noexcept
{
    using namespace exp_log_tables;

    const T r = (z - centre) * inverseCentre;
    const T r2 = r * r;
    const T r4 = r2 * r2;
    // ln (1 + r) - r = -r^2/2 + r^3/3 - ... - r^8/8, in Estrin's scheme for a shorter chain.
    const T tail = r2 * ((-0.5 + r * (1.0 / 3.0)) + r2 * (-0.25 + r * 0.2)
                         + r4 * ((-1.0 / 6.0 + r * (1.0 / 7.0)) + r2 * -0.125));

    return (kd * ln2Hi + logCentre) + ((kd * ln2Lo + r) + tail);
}

// One unsigned comparison sends every argument outside [smallest normal, largest finite] away.
inline constexpr std::uint64_t smallestNormalBits = 0x0010000000000000;
inline constexpr std::uint64_t infinityBits = 0x7ff0000000000000;

/** Natural logarithm within 1.5 ulp, inline, for the per-sample curves and diode solutions.

    Tang's table-driven method: x = 2^k z with z in [0.6875, 1.375), z in one of 128 cells with
    centre c, so ln x = k ln 2 + ln c + ln (1 + r), r = (z - c) / c, |r| < 2^-7, the last term from
    its series to r^8. z - c is exact; the two cells next to 1 have c = 1, so ln x keeps its relative
    accuracy there. Zero, negative, subnormal, infinite and NaN arguments go to the library. */
[[gnu::always_inline]] inline double log (double x) noexcept
{
    using namespace exp_log_tables;

    std::uint64_t bits;
    std::memcpy (&bits, &x, sizeof (double));

    if (bits - smallestNormalBits >= infinityBits - smallestNormalBits)
        return std::log (x);

    const std::uint64_t fromOffset = bits - logOffsetBits;
    const auto k = static_cast<std::int64_t> (fromOffset) >> 52;
    const LogCell& cell = logCells[(fromOffset >> (52 - logCellBits)) & ((1u << logCellBits) - 1)];

    const std::uint64_t zBits = bits - (static_cast<std::uint64_t> (k) << 52);
    double z;
    std::memcpy (&z, &zBits, sizeof (double));

    return logOfCell (static_cast<double> (k), z, cell.centre, cell.inverseCentre, cell.logCentre);
}

/** The same in each lane. */
[[gnu::always_inline]] inline Lanes log (Lanes x) noexcept
{
    using namespace exp_log_tables;

    const auto bits = reinterpret_cast<LaneBits> (x);
    if (! allOf (reinterpret_cast<LaneMask> (bits - smallestNormalBits < infinityBits - smallestNormalBits)))
        return eachLane (x, [] (double v) { return log (v); });

    const LaneBits fromOffset = bits - logOffsetBits;
    const LaneMask k = reinterpret_cast<LaneMask> (fromOffset) >> 52;
    const LaneBits cellIndex = (fromOffset >> (52 - logCellBits)) & ((1u << logCellBits) - 1);
    const LogCell& first = logCells[cellIndex[0]];
    const LogCell& second = logCells[cellIndex[1]];

    const auto z = reinterpret_cast<Lanes> (bits - (reinterpret_cast<LaneBits> (k) << 52));

    return logOfCell (__builtin_convertvector (k, Lanes), z, lanes (first.centre, second.centre),
                      lanes (first.inverseCentre, second.inverseCentre), lanes (first.logCentre, second.logCentre));
}
} // namespace amp_dsp::wdf::kit
