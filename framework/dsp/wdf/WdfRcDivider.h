#pragma once

#include "framework/dsp/wdf/kit/Capacitor.h"
#include "framework/dsp/wdf/kit/Resistor.h"
#include "framework/dsp/wdf/kit/SeriesAdaptor.h"
#include "framework/dsp/wdf/kit/TwoLanes.h"

#include <algorithm>
#include <type_traits>

namespace amp_dsp::wdf
{
/** The body the first-order RC filters share: an ideal voltage source driving a resistor and a
    capacitor in series, First then Second, the output taken across Second. With the bilinear
    capacitor it is exactly the bilinear transform (no prewarping) of the analogue divider.

    The tree is solved in closed form from its port resistances. With the capacitor's memory m,
    its share g = Rc / (Rc + R) of the series resistance and d = x - m, the capacitor's voltage
    is m + g d, the resistor's the rest, and the memory becomes m + 2 g d: what the adaptor's
    waves compute, with a chain of three operations from one sample's memory to the next. */
template <typename First, typename Second>
class WdfRcDivider
{
public:
    /** A rate of 1000 Hz or less counts as 48000; the capacitance, and so the corner, stays. */
    void prepare (double newSampleRate) noexcept
    {
        sampleRate = newSampleRate > 1000.0 ? newSampleRate : 48000.0;
        capacitor().prepare (sampleRate);
        updateCapacitorShare();
    }

    void reset() noexcept { capacitor().reset(); }

    double process (double x) noexcept
    {
        double memory = capacitor().getMemory();
        const double y = process (x, memory);
        capacitor().incident (memory);
        return y;
    }

    /** One sample with the capacitor's memory held by the caller, for one channel or two lanes. */
    template <typename Value>
    [[gnu::always_inline]] Value process (Value x, Value& memory) const noexcept
    {
        const Value capacitorShareOfChange = capacitorShare * (x - memory);
        const Value capacitorVoltage = memory + capacitorShareOfChange;
        memory = capacitorVoltage + capacitorShareOfChange;

        if constexpr (std::is_same_v<Second, kit::Capacitor<double>>)
            return capacitorVoltage;
        else
            return x - capacitorVoltage;
    }

    double getMemory() const noexcept { return capacitor().getMemory(); }
    void setMemory (double memory) noexcept { capacitor().incident (memory); }

    double getCapacitance() const noexcept { return capacitor().getCapacitance(); }
    double getResistance() const noexcept { return resistor().resistance(); }

protected:
    WdfRcDivider (const First& first, const Second& second) noexcept : divider (first, second) { updateCapacitorShare(); }

    /** Corner held to [lowestHz, 0.45 x rate]; C = 1 / (2 pi f R), and R (at least 10 ohms). */
    void setCorner (double frequencyHz, double lowestHz, double resistanceOhms) noexcept
    {
        constexpr double twoPi = 6.283185307179586;
        const double limit = 0.45 * sampleRate;
        const double frequency = frequencyHz > limit ? limit : std::max (frequencyHz, lowestHz);

        capacitor().setCapacitance (std::max (1.0 / (twoPi * frequency * resistanceOhms), 1.0e-12));
        resistor().setResistance (std::max (resistanceOhms, 10.0));
        updateCapacitorShare();
    }

private:
    using Capacitor = kit::Capacitor<double>;
    using Resistor = kit::Resistor<double>;
    using Series = kit::SeriesAdaptor<double, First, Second>;

    template <typename Element, typename Tree>
    static auto& element (Tree& series) noexcept
    {
        if constexpr (std::is_same_v<First, Element>)
            return series.first();
        else
            return series.second();
    }

    Capacitor& capacitor() noexcept { return element<Capacitor> (divider); }
    Resistor& resistor() noexcept { return element<Resistor> (divider); }
    const Capacitor& capacitor() const noexcept { return element<Capacitor> (divider); }
    const Resistor& resistor() const noexcept { return element<Resistor> (divider); }

    void updateCapacitorShare() noexcept
    {
        const double capacitorResistance = capacitor().portResistance();
        capacitorShare = capacitorResistance / (capacitorResistance + resistor().portResistance());
    }

    double sampleRate = 48000.0;
    Series divider; // holds the elements and their port resistances
    kit::BothLanes capacitorShare = 0.5;
};
} // namespace amp_dsp::wdf
