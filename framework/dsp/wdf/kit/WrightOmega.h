#pragma once

#include "framework/dsp/wdf/kit/Exp.h"
#include "framework/dsp/wdf/kit/Log.h"
#include "framework/dsp/wdf/kit/WrightOmegaTable.h"

#include <cmath>

namespace amp_dsp::wdf::kit
{
/** Wright omega function omega(x), the y > 0 with y + ln y = x: within 1e-12 relative from -40 to
    136, about 1e-10 above.

    It sits on the serial chain of every diode solution, so the common range takes neither an
    iteration nor an exponential: from -40 to 136 a tabulated polynomial piece. Below
    -40 omega is e^x to double precision (the next term of its series, e^2x, is below 5e-18 of
    it). Above 136 the asymptotic x - ln x + ln x / x (good to about 1e-5) is refined by one
    Newton step on y + ln y = x, which squares its relative error. */
inline double wrightOmega (double x) noexcept
{
    using namespace wright_omega_table;

    if (x < fineStart)
        return kit::exp (x);

    if (x < coarseStart)
        return evaluatePieces (fine, finePieces, (x - fineStart) * fineInverseStep);

    if (x < coarseStart + coarsePieces / coarseInverseStep)
        return evaluatePieces (coarse, coarsePieces, (x - coarseStart) * coarseInverseStep);

    const double logX = kit::log (x);
    const double y = x - logX + logX / x;
    return y * (1.0 + x - kit::log (y)) / (1.0 + y);
}

/** omega (offset + scale v) for a fixed offset and scale, as a diode meets it: v is the wave the
    tree sends, the offset and scale come from the diode and its port. Inside the fine pieces the
    table position is one multiply-add from v, instead of forming the argument first and then
    its position: two roundings fewer on the diode's serial chain. Elsewhere it is wrightOmega of
    the argument. */
class AffineWrightOmega
{
public:
    AffineWrightOmega() noexcept = default;

    AffineWrightOmega (double scaleOfV, double offsetOfV) noexcept
        : scale (scaleOfV),
          offset (offsetOfV),
          positionScale (scaleOfV * wright_omega_table::fineInverseStep),
          positionOffset ((offsetOfV - wright_omega_table::fineStart) * wright_omega_table::fineInverseStep)
    {
    }

    [[gnu::always_inline]] double operator() (double v) const noexcept
    {
        using namespace wright_omega_table;

        const double position = v * positionScale + positionOffset;
        if (position >= 0.0 && position < finePieces)
            return evaluatePieces (fine, finePieces, position);

        return wrightOmega (offset + scale * v);
    }

    /** The same in each lane. */
    [[gnu::always_inline]] Lanes operator() (Lanes v) const noexcept
    {
        using namespace wright_omega_table;

        const Lanes position = v * positionScale + positionOffset;
        if (allOf (within (position, 0.0, finePieces)))
            return evaluatePieces (fine, finePieces, position);

        return eachLane (v, [this] (double lane) { return (*this) (lane); });
    }

private:
    double scale = 1.0;
    double offset = 0.0;
    BothLanes positionScale = wright_omega_table::fineInverseStep;
    BothLanes positionOffset = -wright_omega_table::fineStart * wright_omega_table::fineInverseStep;
};
} // namespace amp_dsp::wdf::kit
