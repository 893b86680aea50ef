#pragma once

#include "framework/dsp/wdf/kit/ExpLogTables.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace amp_dsp::wdf::kit
{
/** e^x within 1 ulp, inline, for the per-sample curves and diode solutions.

    Tang's table-driven method: x = (64 m + j) ln 2 / 64 + r with |r| <= ln 2 / 128, so
    e^x = 2^m 2^(j/64) e^r, the middle factor from a table (with its rounding error) and e^r - 1 from
    its Taylor series to r^5 (the remainder is below 4e-17). Inline it costs a fraction of the library call and keeps the
    caller's values in registers. Beyond |x| = 708, where the result overflows, underflows or turns
    subnormal, and for NaN, the library takes over. */
inline double exp (double x) noexcept
{
    using namespace exp_log_tables;

    if (! (std::abs (x) < 708.0))
        return std::exp (x);

    // Rounds x 64 / ln 2 to the nearest integer k: adding 1.5 * 2^52 leaves k in the low bits.
    constexpr double shifter = 6755399441055744.0;
    const double shifted = x * sixtyFourOverLn2 + shifter;
    std::uint64_t shiftedBits;
    std::memcpy (&shiftedBits, &shifted, sizeof (double));
    const double k = shifted - shifter;
    const auto kInt = static_cast<std::int64_t> (shiftedBits) - static_cast<std::int64_t> (0x4338000000000000);

    const double r = (x - k * ln2Over64Hi) - k * ln2Over64Lo;
    const double r2 = r * r;
    const double expm1OfR = r + r2 * ((0.5 + r * (1.0 / 6.0)) + r2 * (1.0 / 24.0 + r * (1.0 / 120.0)));

    // 2^(j/64) with m added to its exponent; the entry's tail keeps its rounding out of the result.
    const ExpEntry& entry = twoToTheJOver64[kInt & 63];
    std::uint64_t scaleBits;
    std::memcpy (&scaleBits, &entry.value, sizeof (double));
    scaleBits += static_cast<std::uint64_t> (kInt >> 6) << 52;
    double scale;
    std::memcpy (&scale, &scaleBits, sizeof (double));

    return scale + scale * (expm1OfR + entry.relativeTail);
}
} // namespace amp_dsp::wdf::kit
