#pragma once

#include "framework/dsp/wdf/kit/ExactlyEqual.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace amp_dsp::wdf::kit
{
/** Two doubles side by side in one register: two channels' circuits stepped by the same
    instructions. Arithmetic and comparisons are GCC's vector operators, lane by lane, with a
    double operand standing for both lanes; each lane rounds exactly as a double would. A
    comparison gives a LaneMask, all bits set in the lanes where it holds. */
using Lanes = double __attribute__ ((vector_size (16)));
using LaneMask = std::int64_t __attribute__ ((vector_size (16)));
using LaneBits = std::uint64_t __attribute__ ((vector_size (16)));
/** A 32-bit integer per lane, as table indices. */
using LaneIndices = std::int32_t __attribute__ ((vector_size (8)));

[[gnu::always_inline]] inline Lanes lanes (double first, double second) noexcept { return Lanes { first, second }; }

/** v in every lane of a Value: Lanes or double. */
template <typename Value>
[[gnu::always_inline]] inline Value splat (double v) noexcept
{
    if constexpr (std::is_same_v<Value, double>)
        return v;
    else
        return Value { v, v };
}

/** Bit k set where lane k of the mask is: the lanes' sign bits in one SSE2 instruction, rather
    than each lane moved out on its own. */
[[gnu::always_inline]] inline int setLanes (LaneMask mask) noexcept { return __builtin_ia32_movmskpd (reinterpret_cast<Lanes> (mask)); }

[[gnu::always_inline]] inline bool allOf (LaneMask mask) noexcept { return setLanes (mask) == 3; }
[[gnu::always_inline]] inline bool noneOf (LaneMask mask) noexcept { return setLanes (mask) == 0; }

[[gnu::always_inline]] inline Lanes select (LaneMask mask, Lanes whereSet, Lanes elsewhere) noexcept
{
    return mask ? whereSet : elsewhere;
}

/** The lane's bits with the sign cleared, as std::abs does. */
[[gnu::always_inline]] inline Lanes abs (Lanes x) noexcept
{
    return reinterpret_cast<Lanes> (reinterpret_cast<LaneBits> (x) & 0x7fffffffffffffffu);
}

/** x's magnitude with sign's sign, as std::copysign. */
[[gnu::always_inline]] inline Lanes copysign (Lanes x, Lanes sign) noexcept
{
    constexpr std::uint64_t signBit = 0x8000000000000000u;
    return reinterpret_cast<Lanes> ((reinterpret_cast<LaneBits> (x) & ~signBit) | (reinterpret_cast<LaneBits> (sign) & signBit));
}

/** As std::min (a, b) and std::max (a, b), NaN included: b < a picks b, anything else a. SSE2's
    minimum and maximum are exactly these with the operands swapped: one instruction, where a
    comparison and a blend would be two. */
[[gnu::always_inline]] inline Lanes min (Lanes a, Lanes b) noexcept { return __builtin_ia32_minpd (b, a); }
[[gnu::always_inline]] inline Lanes max (Lanes a, Lanes b) noexcept { return __builtin_ia32_maxpd (b, a); }

/** As std::clamp (v, low, high), for low <= high. */
[[gnu::always_inline]] inline Lanes clamp (Lanes v, double low, double high) noexcept
{
    return max (min (v, splat<Lanes> (high)), splat<Lanes> (low));
}

/** Set where low <= x < high, for 0 <= low < high: one comparison of x's bits as an unsigned
    integer, where the two of doubles need a third step to combine them. NaN is outside, and so is
    -0 even where low is 0: the check for the fast path of a function whose plain version takes -0
    as +0, the -0 lane then taking the plain version. */
[[gnu::always_inline]] inline LaneMask within (Lanes x, double low, double high) noexcept
{
    const auto bitsOf = [] (double v) { return reinterpret_cast<LaneBits> (splat<Lanes> (v)); };
    return (reinterpret_cast<LaneBits> (x) - bitsOf (low)) < bitsOf (high) - bitsOf (low);
}

/** Set where the lane is +0 or -0. */
[[gnu::always_inline]] inline LaneMask exactlyZero (Lanes x) noexcept { return (x <= 0.0) & (x >= 0.0); }

/** Set where the lane is neither infinite nor NaN. */
[[gnu::always_inline]] inline LaneMask finite (Lanes x) noexcept { return abs (x) < INFINITY; }

/** x where finite, else 0. */
[[gnu::always_inline]] inline Lanes finiteOrZero (Lanes x) noexcept { return select (finite (x), x, Lanes {}); }

/** f on each lane in turn: for the rare cases that take the plain code. */
template <typename Function>
[[gnu::always_inline]] inline Lanes eachLane (Lanes x, Function&& f) noexcept
{
    return lanes (f (x[0]), f (x[1]));
}

/** A constant that lanes read on every sample, stored once for each lane: their arithmetic takes
    it from memory as one operand, where a double would first be copied into both halves of a
    register (an instruction more, and a register fewer for the rest of the loop). Anywhere else
    it reads as the double itself. */
class BothLanes
{
public:
    constexpr BothLanes (double value = 0.0) noexcept : both { value, value } {}
    constexpr operator double() const noexcept { return both[0]; }
    /** As a Value: double or Lanes. */
    template <typename Value>
    constexpr Value as() const noexcept
    {
        if constexpr (std::is_same_v<Value, double>)
            return both[0];
        else
            return both;
    }

private:
    Lanes both;
};

/** A circuit element's constant of type T, in both lanes where T is double. */
template <typename T>
using LaneConstant = std::conditional_t<std::is_same_v<T, double>, BothLanes, T>;

[[gnu::always_inline]] inline Lanes operator+ (BothLanes c, Lanes x) noexcept { return c.as<Lanes>() + x; }
[[gnu::always_inline]] inline Lanes operator+ (Lanes x, BothLanes c) noexcept { return x + c.as<Lanes>(); }
[[gnu::always_inline]] inline Lanes operator- (BothLanes c, Lanes x) noexcept { return c.as<Lanes>() - x; }
[[gnu::always_inline]] inline Lanes operator- (Lanes x, BothLanes c) noexcept { return x - c.as<Lanes>(); }
[[gnu::always_inline]] inline Lanes operator* (BothLanes c, Lanes x) noexcept { return c.as<Lanes>() * x; }
[[gnu::always_inline]] inline Lanes operator* (Lanes x, BothLanes c) noexcept { return x * c.as<Lanes>(); }

/** The double versions of the helpers, so that one template serves one channel or two. */
[[gnu::always_inline]] inline bool allOf (bool condition) noexcept { return condition; }
[[gnu::always_inline]] inline bool noneOf (bool condition) noexcept { return ! condition; }
[[gnu::always_inline]] inline double select (bool condition, double whereSet, double elsewhere) noexcept { return condition ? whereSet : elsewhere; }
[[gnu::always_inline]] inline double finiteOrZero (double x) noexcept { return std::isfinite (x) ? x : 0.0; }
[[gnu::always_inline]] inline bool exactlyZero (double x) noexcept { return exactlyEqual (x, 0.0); }
[[gnu::always_inline]] inline double abs (double x) noexcept { return std::abs (x); }
[[gnu::always_inline]] inline double min (double a, double b) noexcept { return std::min (a, b); }
[[gnu::always_inline]] inline double max (double a, double b) noexcept { return std::max (a, b); }
[[gnu::always_inline]] inline double clamp (double v, double low, double high) noexcept { return std::clamp (v, low, high); }
} // namespace amp_dsp::wdf::kit
