#pragma once

#include "framework/dsp/wdf/WdfRcDivider.h"

namespace amp_dsp::wdf
{
/** First-order high-pass: an ideal source driving a series capacitor, the output taken across the
    resistor. With the bilinear capacitor it is exactly the bilinear transform (no prewarping) of
    s RC / (1 + s RC). */
class WdfRcHighPass final : public WdfRcDivider<kit::Capacitor<double>, kit::Resistor<double>>
{
public:
    WdfRcHighPass (double capacitanceFarads, double resistanceOhms) noexcept
        : WdfRcDivider (kit::Capacitor<double> (capacitanceFarads), kit::Resistor<double> (resistanceOhms))
    {
    }

    /** Corner held to [1 Hz, 0.45 x rate]; C = 1 / (2 pi f R), then R (at least 10 ohms). */
    void setCutoff (double frequencyHz, double resistanceOhms) noexcept { setCorner (frequencyHz, 1.0, resistanceOhms); }
};
} // namespace amp_dsp::wdf
