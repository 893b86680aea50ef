#pragma once

#include "framework/dsp/wdf/kit/Capacitor.h"
#include "framework/dsp/wdf/kit/IdealVoltageSource.h"
#include "framework/dsp/wdf/kit/Resistor.h"
#include "framework/dsp/wdf/kit/SeriesAdaptor.h"

namespace amp_dsp::wdf
{
/** First-order low-pass: an ideal source driving a series resistor, the output taken across the
    capacitor. With the bilinear capacitor it is exactly the bilinear transform (no prewarping) of
    1 / (1 + s RC). */
class WdfRcLowPass
{
public:
    WdfRcLowPass (double resistanceOhms, double capacitanceFarads) noexcept;

    /** Corner held to [20 Hz, 0.45 x rate]; R (at least 10 ohms), then C = 1 / (2 pi f R). */
    void setCutoff (double frequencyHz, double resistanceOhms) noexcept;
    /** A rate of 1000 Hz or less counts as 48000; the capacitance, and so the corner, stays. */
    void prepare (double newSampleRate) noexcept;
    void reset() noexcept;

    double process (double x) noexcept
    {
        source.setVoltage (x);
        source.evaluate();
        return capacitor().voltage();
    }

    double getCapacitance() const noexcept { return capacitor().getCapacitance(); }
    double getResistance() const noexcept { return resistor().resistance(); }

private:
    using Series = kit::SeriesAdaptor<double, kit::Resistor<double>, kit::Capacitor<double>>;

    kit::Resistor<double>& resistor() noexcept { return source.port().first(); }
    kit::Capacitor<double>& capacitor() noexcept { return source.port().second(); }
    const kit::Resistor<double>& resistor() const noexcept { return source.port().first(); }
    const kit::Capacitor<double>& capacitor() const noexcept { return source.port().second(); }

    double sampleRate = 48000.0;
    kit::IdealVoltageSource<double, Series> source;
};
} // namespace amp_dsp::wdf
