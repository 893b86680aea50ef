#pragma once

#include "framework/dsp/wdf/WdfRcDivider.h"

namespace amp_dsp::wdf
{
/** First-order low-pass: an ideal source driving a series resistor, the output taken across the
    capacitor. With the bilinear capacitor it is exactly the bilinear transform (no prewarping) of
    1 / (1 + s RC). */
class WdfRcLowPass final : public WdfRcDivider<kit::Resistor<double>, kit::Capacitor<double>>
{
public:
    WdfRcLowPass (double resistanceOhms, double capacitanceFarads) noexcept
        : WdfRcDivider (kit::Resistor<double> (resistanceOhms), kit::Capacitor<double> (capacitanceFarads))
    {
    }

    /** Corner held to [20 Hz, 0.45 x rate]; R (at least 10 ohms) and C = 1 / (2 pi f R). */
    void setCutoff (double frequencyHz, double resistanceOhms) noexcept { setCorner (frequencyHz, 20.0, resistanceOhms); }
};
} // namespace amp_dsp::wdf
