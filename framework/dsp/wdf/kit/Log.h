#pragma once

#include "framework/dsp/wdf/kit/ExpLogTables.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace amp_dsp::wdf::kit
{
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

    // One unsigned comparison sends every argument outside [smallest normal, largest finite] away.
    constexpr std::uint64_t smallestNormalBits = 0x0010000000000000;
    constexpr std::uint64_t infinityBits = 0x7ff0000000000000;
    if (bits - smallestNormalBits >= infinityBits - smallestNormalBits)
        return std::log (x);

    const std::uint64_t fromOffset = bits - logOffsetBits;
    const auto k = static_cast<std::int64_t> (fromOffset) >> 52;
    const LogCell& cell = logCells[(fromOffset >> (52 - logCellBits)) & ((1u << logCellBits) - 1)];

    const std::uint64_t zBits = bits - (static_cast<std::uint64_t> (k) << 52);
    double z;
    std::memcpy (&z, &zBits, sizeof (double));

    const double r = (z - cell.centre) * cell.inverseCentre;
    const double r2 = r * r;
    const double r4 = r2 * r2;
    // ln (1 + r) - r = -r^2/2 + r^3/3 - ... - r^8/8, in Estrin's scheme for a shorter chain.
    const double tail = r2 * ((-0.5 + r * (1.0 / 3.0)) + r2 * (-0.25 + r * 0.2)
                              + r4 * ((-1.0 / 6.0 + r * (1.0 / 7.0)) + r2 * -0.125));

    const auto kd = static_cast<double> (k);
    return (kd * ln2Hi + cell.logCentre) + ((kd * ln2Lo + r) + tail);
}
} // namespace amp_dsp::wdf::kit
