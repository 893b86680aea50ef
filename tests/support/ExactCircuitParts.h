#pragma once

#include <algorithm>
#include <cmath>

/** Long-double reference parts for checking the wave-digital circuits against the circuits they
    discretise, written from the circuit equations rather than from waves and adaptors. */
namespace exact_circuit_parts
{
/** A first-order RC divider from rest: the bilinear transform (no prewarping) of s RC / (1 + s RC)
    (high-pass) or 1 / (1 + s RC) (low-pass), with the corner and resistance held as the circuits
    hold them. */
class FirstOrder
{
public:
    static FirstOrder highPass (double hz, double ohms, double rate) { return { hz, 1.0, ohms, rate, true }; }
    static FirstOrder lowPass (double hz, double ohms, double rate) { return { hz, 20.0, ohms, rate, false }; }

    long double process (long double x)
    {
        const long double y = ((high ? k * (x - x1) : x + x1) - (1.0L - k) * y1) / (1.0L + k);
        x1 = x;
        y1 = y;
        return y;
    }

private:
    FirstOrder (double hz, double lowestHz, double ohms, double rate, bool isHighPass) : high (isHighPass)
    {
        const double frequency = hz > 0.45 * rate ? 0.45 * rate : std::max (hz, lowestHz);
        const long double capacitance = std::max (1.0L / (2.0L * 3.14159265358979323846L * frequency * ohms), 1.0e-12L);
        k = 2.0L * rate * std::max (ohms, 10.0) * capacitance;
    }

    bool high;
    long double k = 1.0L; // 2 fs RC
    long double x1 = 0.0L;
    long double y1 = 0.0L;
};

/** omega (x), the y > 0 with y + ln y = x, by Halley's method to convergence. */
inline long double wrightOmega (long double x)
{
    if (x < -40.0L)
        return std::exp (x); // omega = e^(x - omega), and omega < 5e-18 here

    long double y = x < 1.0L ? std::exp (x) : x - std::log (x) + 0.5L;
    for (int i = 0; i < 100; ++i)
    {
        const long double f = y + std::log (y) - x;
        const long double d1 = 1.0L + 1.0L / y;
        const long double d2 = -1.0L / (y * y);
        const long double step = f / (d1 - 0.5L * f * d2 / d1);
        y -= step;
        if (std::abs (step) <= 1.0e-19L * y)
            break;
    }
    return y;
}

/** A bilinear capacitor as the trapezoidal rule's companion: a source of its memory m behind
    1 / (2 C fs); after a sample at voltage v with current i into it the memory is m + 2 R i. */
struct Capacitor
{
    Capacitor (double farads, double rate) : resistance (1.0L / (2.0L * farads * rate)) {}

    long double resistance;
    long double memory = 0.0L;
};
} // namespace exact_circuit_parts
