/*
 * Turns a corner frequency and a resistance into the element values of a first-order high-pass,
 * and passes the sample rate and resets to its capacitor.
 */
#include "framework/dsp/wdf/WdfRcHighPass.h"

#include <algorithm>

namespace amp_dsp::wdf
{
namespace
{
constexpr double twoPi = 6.283185307179586;
}

WdfRcHighPass::WdfRcHighPass (double capacitanceFarads, double resistanceOhms) noexcept
    : source (Series (kit::Capacitor<double> (capacitanceFarads), kit::Resistor<double> (resistanceOhms)))
{
}

void WdfRcHighPass::setCutoff (double frequencyHz, double resistanceOhms) noexcept
{
    // The corner's ceiling follows the rate: at 48000 Hz a request for 30000 Hz becomes 21600 Hz,
    // so prepare belongs before setCutoff.
    const double limit = 0.45 * sampleRate;
    const double frequency = frequencyHz > limit ? limit : std::max (frequencyHz, 1.0);

    capacitor().setCapacitance (std::max (1.0 / (twoPi * frequency * resistanceOhms), 1.0e-12));
    resistor().setResistance (std::max (resistanceOhms, 10.0));
}

void WdfRcHighPass::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate > 1000.0 ? newSampleRate : 48000.0;
    capacitor().prepare (sampleRate);
}

void WdfRcHighPass::reset() noexcept
{
    capacitor().reset();
}
} // namespace amp_dsp::wdf
