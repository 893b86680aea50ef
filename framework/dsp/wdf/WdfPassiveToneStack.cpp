#include "framework/dsp/wdf/WdfPassiveToneStack.h"

#include "framework/dsp/wdf/kit/ExactlyEqual.h"

#include <algorithm>
#include <utility>

namespace amp_dsp::wdf
{
namespace
{
constexpr int numNodes = 6;
constexpr int numPorts = 4;
constexpr int outputNode = 5;
constexpr int ground = -1;

// Positive and negative node of each port.
constexpr int positiveNode[numPorts] = { 0, 0, 2, 2 };
constexpr int negativeNode[numPorts] = { ground, 1, 3, 4 };

double conductance (double resistance, double minimum) noexcept
{
    return 1.0 / std::max (resistance, minimum);
}
} // namespace

WdfPassiveToneStack::WdfPassiveToneStack() noexcept
{
    params.outputGain = 2.8;
}

void WdfPassiveToneStack::setParams (const Params& newParams) noexcept
{
    params = newParams;
    input().setResistance (std::max (params.sourceResistance, 100.0));
    trebleCapacitor().setCapacitance (std::max (params.trebleCapacitance, 1.0e-12));
    bassCapacitor().setCapacitance (std::max (params.bassCapacitance, 1.0e-12));
    midCapacitor().setCapacitance (std::max (params.midCapacitance, 1.0e-12));
    needsUpdate = true;
}

void WdfPassiveToneStack::setPositions (double bass, double mid, double treble) noexcept
{
    if (std::abs (bass - bassPosition) > 1.0e-5 || std::abs (mid - midPosition) > 1.0e-5
        || std::abs (treble - treblePosition) > 1.0e-5)
    {
        bassPosition = bass;
        midPosition = mid;
        treblePosition = treble;
        needsUpdate = true;
    }
}

void WdfPassiveToneStack::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate > 1000.0 ? newSampleRate : 48000.0;
    trebleCapacitor().prepare (sampleRate);
    bassCapacitor().prepare (sampleRate);
    midCapacitor().prepare (sampleRate);
    needsUpdate = true;
    updateScattering();
    reset();
}

void WdfPassiveToneStack::reset() noexcept
{
    state = {};
}

void WdfPassiveToneStack::updateScattering (Memories& memories) noexcept
{
    const double g0 = conductance (input().portResistance(), 1.0e-9);
    const double g1 = conductance (trebleCapacitor().portResistance(), 1.0e-9);
    const double g2 = conductance (bassCapacitor().portResistance(), 1.0e-9);
    const double g3 = conductance (midCapacitor().portResistance(), 1.0e-9);

    const double bassTaper = params.bassLogTaper
                                 ? (std::pow (10.0, 1.45 * std::clamp (bassPosition, 0.0, 1.0)) - 1.0) / (std::pow (10.0, 1.45) - 1.0)
                                 : bassPosition;

    const double gs = conductance (params.slopeResistance, 100.0);
    const double gb = conductance (bassTaper * params.bassResistance + 100.0, 100.0);
    const double gm = conductance (params.midFixed ? params.midResistance : params.midResistance * midPosition + 100.0, 100.0);
    const double gtu = conductance ((1.0 - treblePosition) * params.trebleResistance + 100.0, 100.0);
    const double gtl = conductance (treblePosition * params.trebleResistance + 100.0, 100.0);
    const double gl = conductance (params.loadResistance, 1000.0);

    // [Y | B]: the nodal admittances, then one right-hand side per port (a unit wave at port k is a
    // current G_k into its positive node and out of its negative node).
    double m[numNodes][numNodes + numPorts] {};
    m[0][0] = g0 + g1 + gs;
    m[0][1] = m[1][0] = -g1;
    m[0][2] = m[2][0] = -gs;
    m[1][1] = g1 + gtu;
    m[1][5] = m[5][1] = -gtu;
    m[2][2] = g2 + g3 + gs;
    m[2][3] = m[3][2] = -g2;
    m[2][4] = m[4][2] = -g3;
    m[3][3] = g2 + gb + gtl;
    m[3][4] = m[4][3] = -gb;
    m[3][5] = m[5][3] = -gtl;
    m[4][4] = g3 + gb + gm;
    m[5][5] = gtu + gtl + gl;

    const double portConductance[numPorts] = { g0, g1, g2, g3 };
    for (int k = 0; k < numPorts; ++k)
    {
        m[positiveNode[k]][numNodes + k] = portConductance[k];
        if (negativeNode[k] != ground)
            m[negativeNode[k]][numNodes + k] = -portConductance[k];
    }

    // Gauss-Jordan elimination with partial pivoting.
    constexpr int width = numNodes + numPorts;
    for (int c = 0; c < numNodes; ++c)
    {
        if (c < numNodes - 1)
        {
            int pivotRow = c;
            for (int r = c + 1; r < numNodes; ++r)
                if (std::abs (m[r][c]) > std::abs (m[pivotRow][c]))
                    pivotRow = r;

            if (pivotRow != c)
                for (int j = 0; j < width; ++j)
                    std::swap (m[c][j], m[pivotRow][j]);
        }

        const double pivot = m[c][c];
        if (std::abs (pivot) < 1.0e-30)
            continue;

        for (int j = c; j < width; ++j)
            m[c][j] /= pivot;

        for (int r = 0; r < numNodes; ++r)
        {
            const double factor = m[r][c];
            if (r == c || kit::exactlyEqual (factor, 0.0))
                continue;

            for (int j = c; j < width; ++j)
                m[r][j] -= factor * m[c][j];
        }
    }

    // Column k of X = Y^-1 B holds the node voltages a unit wave at port k produces.
    const auto nodeVoltage = [&m] (int node, int port) { return node == ground ? 0.0 : m[node][numNodes + port]; };

    Matrix scattering {};
    for (int i = 0; i < numPorts; ++i)
        for (int k = 0; k < numPorts; ++k)
            scattering[(size_t) i][(size_t) k] = 2.0 * (nodeVoltage (positiveNode[i], k) - nodeVoltage (negativeNode[i], k))
                                                 - (i == k ? 1.0 : 0.0);

    root.setScatteringMatrix (scattering);

    std::array<double, numPorts> nodeOutputs {};
    for (int k = 0; k < numPorts; ++k)
        nodeOutputs[(size_t) k] = nodeVoltage (outputNode, k);

    // The memories go on as the same capacitor waves, in the new modes.
    std::array<double, 3> waves {};
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j)
            waves[i] += modesToWaves[i][j] * memories.modes[j];

    updateModes (scattering, nodeOutputs, { g1, g2, g3 });

    for (size_t j = 0; j < 3; ++j)
    {
        memories.modes[j] = 0.0;
        for (size_t i = 0; i < 3; ++i)
            memories.modes[j] += wavesToModes[j][i] * waves[i];
    }

    needsUpdate = false;
}

void WdfPassiveToneStack::updateModes (const Matrix& scattering, const std::array<double, 4>& nodeOutputs,
                                       const std::array<double, 3>& capacitorConductances) noexcept
{
    // Port k's wave scatters into port i as 2 Z_ik G_k - [i = k], with Z the ports' symmetric
    // impedance matrix: scaled by the roots of the port conductances, the capacitors' block is
    // symmetric, and rotations (Jacobi's method) take it to its real eigenvalues, stably.
    std::array<double, 3> roots {};
    for (size_t i = 0; i < 3; ++i)
        roots[i] = std::sqrt (capacitorConductances[i]);

    Square a {}, vectors {};
    for (size_t i = 0; i < 3; ++i)
    {
        vectors[i][i] = 1.0;
        for (size_t k = 0; k < 3; ++k)
            a[i][k] = 0.5 * (roots[i] * scattering[i + 1][k + 1] / roots[k] + roots[k] * scattering[k + 1][i + 1] / roots[i]);
    }

    // Each sweep at least squares the off-diagonal's smallness; a few leave it at rounding level.
    for (int sweep = 0; sweep < 12; ++sweep)
    {
        const auto offDiagonal = std::abs (a[0][1]) + std::abs (a[0][2]) + std::abs (a[1][2]);
        if (! (offDiagonal > 1.0e-30 * (std::abs (a[0][0]) + std::abs (a[1][1]) + std::abs (a[2][2]))))
            break;

        for (const auto& [p, q] : { std::pair<size_t, size_t> { 0, 1 }, { 0, 2 }, { 1, 2 } })
        {
            if (kit::exactlyEqual (a[p][q], 0.0))
                continue;

            const auto theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
            const auto t = (theta >= 0.0 ? 1.0 : -1.0) / (std::abs (theta) + std::sqrt (theta * theta + 1.0));
            const auto c = 1.0 / std::sqrt (t * t + 1.0);
            const auto sn = t * c;

            // a becomes J^T a J and the vectors V J, J the rotation in the (p, q) plane.
            for (size_t k = 0; k < 3; ++k)
            {
                const auto kp = a[k][p], kq = a[k][q];
                a[k][p] = c * kp - sn * kq;
                a[k][q] = sn * kp + c * kq;
            }
            for (size_t k = 0; k < 3; ++k)
            {
                const auto pk = a[p][k], qk = a[q][k];
                a[p][k] = c * pk - sn * qk;
                a[q][k] = sn * pk + c * qk;
            }
            for (size_t k = 0; k < 3; ++k)
            {
                const auto kp = vectors[k][p], kq = vectors[k][q];
                vectors[k][p] = c * kp - sn * kq;
                vectors[k][q] = sn * kp + c * kq;
            }
        }
    }

    // With D the roots and V the vectors: the waves are D^-1 V times the modes, the modes V^T D
    // times the waves.
    const auto gain = params.outputGain;
    recurrence.direct = gain * nodeOutputs[0];

    for (size_t j = 0; j < 3; ++j)
    {
        recurrence.poles[j] = a[j][j];
        recurrence.inputs[j] = 0.0;
        recurrence.outputs[j] = 0.0;

        for (size_t i = 0; i < 3; ++i)
        {
            modesToWaves[i][j] = vectors[i][j] / roots[i];
            wavesToModes[j][i] = vectors[i][j] * roots[i];
            recurrence.inputs[j] += wavesToModes[j][i] * scattering[i + 1][0];
            recurrence.outputs[j] += gain * nodeOutputs[i + 1] * modesToWaves[i][j];
        }
    }
}

WdfPassiveToneStack::LaneRecurrence WdfPassiveToneStack::laneRecurrence (WdfPassiveToneStack& first, WdfPassiveToneStack& second,
                                                                       Memories& firstMemories, Memories& secondMemories) noexcept
{
    if (first.needsUpdate)
        first.updateScattering (firstMemories);
    if (second.needsUpdate)
        second.updateScattering (secondMemories);

    const Recurrence& a = first.recurrence;
    const Recurrence& b = second.recurrence;
    LaneRecurrence both;
    for (size_t j = 0; j < 3; ++j)
    {
        both.poles[j] = kit::lanes (a.poles[j], b.poles[j]);
        both.inputs[j] = kit::lanes (a.inputs[j], b.inputs[j]);
        both.outputs[j] = kit::lanes (a.outputs[j], b.outputs[j]);
    }
    both.direct = kit::lanes (a.direct, b.direct);
    return both;
}

WdfPassiveToneStack::LaneMemories WdfPassiveToneStack::laneMemories (const Memories& first, const Memories& second) noexcept
{
    LaneMemories both;
    for (size_t j = 0; j < 3; ++j)
        both.modes[j] = kit::lanes (first.modes[j], second.modes[j]);
    return both;
}

void WdfPassiveToneStack::splitLaneMemories (const LaneMemories& both, Memories& first, Memories& second) noexcept
{
    for (size_t j = 0; j < 3; ++j)
    {
        first.modes[j] = both.modes[j][0];
        second.modes[j] = both.modes[j][1];
    }
}
} // namespace amp_dsp::wdf
