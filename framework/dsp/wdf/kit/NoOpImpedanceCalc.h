#pragma once

namespace amp_dsp::wdf::kit
{
/** Impedance policy of an R-type adaptor whose owner computes the scattering matrix itself:
    a port's resistance change leaves the matrix alone. */
struct NoOpImpedanceCalc
{
    template <typename Adaptor>
    static void portResistanceChanged (Adaptor&) noexcept
    {
    }
};
} // namespace amp_dsp::wdf::kit
