/*
 * Does for a first-order low-pass what its setters need: corner to element values, sample rate and
 * reset to the capacitor.
 */
#include "framework/dsp/wdf/WdfRcLowPass.h"

#include <algorithm>

namespace amp_dsp::wdf
{
namespace
{
constexpr double twoPi = 6.283185307179586;
}

WdfRcLowPass::WdfRcLowPass (double resistanceOhms, double capacitanceFarads) noexcept
    : source (Series (kit::Resistor<double> (resistanceOhms), kit::Capacitor<double> (capacitanceFarads)))
{
}

void WdfRcLowPass::setCutoff (double frequencyHz, double resistanceOhms) noexcept
{
    const double limit = 0.45 * sampleRate;
    const double frequency = frequencyHz > limit ? limit : std::max (frequencyHz, 20.0);

    resistor().setResistance (std::max (resistanceOhms, 10.0));
    // The 1 pF floor wins at high resistances: 21600 Hz with 10 megohms asks for about 0.74 pF,
    // and the floor lowers the corner to about 15.9 kHz.
    capacitor().setCapacitance (std::max (1.0 / (twoPi * frequency * resistanceOhms), 1.0e-12));
}

void WdfRcLowPass::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate > 1000.0 ? newSampleRate : 48000.0;
    capacitor().prepare (sampleRate);
}

void WdfRcLowPass::reset() noexcept
{
    capacitor().reset();
}
} // namespace amp_dsp::wdf
