#pragma once

#include "framework/dsp/wdf/ValveKneeTable.h"
#include "framework/dsp/wdf/kit/Exp.h"
#include "framework/dsp/wdf/kit/Log.h"

namespace amp_dsp::wdf
{
/** The valve curve's knee for negative drive, w (1 + w^2.2)^(-1/2.2) for w >= 0, within 1e-11
    relative.

    Written out it is four exponentials and logarithms in a row, the longest chain in the valve
    stage. As a function of ln w it is as smooth as the Wright omega function, so one logarithm and
    a tabulated polynomial piece give it over w from e^-20 to e^4. Below, w^2.2 is under 1e-19 and
    the result is w itself to double precision; above (beyond any grid voltage the circuit
    reaches), and for NaN, the formula is taken as written. */
[[gnu::always_inline]] inline double valveKnee (double w) noexcept
{
    using namespace valve_knee_table;

    const double logW = kit::log (w);
    if (logW < logStart)
        return w;

    const double position = (logW - logStart) * inverseStep;
    if (! (position < numPieces))
        return w * kit::exp (-0.45454545454545453 * kit::log (1.0 + kit::exp (2.2 * logW)));

    return kit::evaluatePieces (pieces, numPieces, position);
}

/** The same in each lane. */
[[gnu::always_inline]] inline kit::Lanes valveKnee (kit::Lanes w) noexcept
{
    using namespace valve_knee_table;

    const kit::Lanes logW = kit::log (w);
    const kit::Lanes position = (logW - logStart) * inverseStep;
    if (kit::allOf ((logW >= logStart) & (position < numPieces)))
        return kit::evaluatePieces (pieces, numPieces, position);

    return kit::eachLane (w, [] (double lane) { return valveKnee (lane); });
}
} // namespace amp_dsp::wdf
