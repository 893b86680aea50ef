#pragma once

#include <functional>

namespace amp_dsp::wdf::kit
{
/** Exact floating-point identity, asked for on purpose: a cache that skips work while a value is
    the very one it last saw, a fast path for one exact value, a term that is structurally zero.
    Any difference, however small, must take the full path there. */
template <typename T>
constexpr bool exactlyEqual (T a, T b) noexcept
{
    return std::equal_to<T> {}(a, b);
}
} // namespace amp_dsp::wdf::kit
