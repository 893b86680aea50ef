#pragma once

#include "framework/dsp/wdf/kit/Exp.h"

#include <algorithm>
#include <cmath>

namespace amp_dsp::wdf::kit
{
/** Hyperbolic tangent within about 2 ulp, for the saturating curves of the circuits.

    From |x| = 0.5 up it is 1 - 2 / (e^2|x| + 1): that subtraction cannot cancel there, and the
    plain exponential costs far less than the library's expm1-based tanh. Nearer zero, where the
    identity would lose the small result's low bits, the library's tanh stays. Beyond 20 the result
    rounds to 1 anyway, so the exponent is held there to stay clear of overflow. */
inline double tanh (double x) noexcept
{
    const double magnitude = std::abs (x);
    if (magnitude < 0.5)
        return std::tanh (x);

    const double e = kit::exp (2.0 * std::min (magnitude, 20.0));
    return std::copysign (1.0 - 2.0 / (e + 1.0), x);
}
} // namespace amp_dsp::wdf::kit
