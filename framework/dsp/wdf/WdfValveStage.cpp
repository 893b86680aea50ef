/*
 * Derives the constants the per-sample code reads from the stage's parameters, and packs two
 * stages' states into lanes and back. The parameters set the circuit's elements, whose port
 * resistances then give the grid solution, so a change of element or rate has to be followed by a
 * new solution. That is why preparing passes the new rate on first, reapplies the parameters next
 * and clears the memories last.
 */
#include "framework/dsp/wdf/WdfValveStage.h"

namespace amp_dsp::wdf
{
WdfValveStage::WdfValveStage() noexcept
{
    setParams (params);
}

void WdfValveStage::setParams (const Params& newParams) noexcept
{
    params = newParams;
    sampleParams = { params.inputScale, params.biasOffset, params.emphasisAmount };
    input().setResistance (std::max (params.sourceResistance, 1000.0));
    couplingCapacitor().setCapacitance (std::max (params.couplingCapacitance, 1.0e-10));
    gridResistor().setResistance (std::max (params.gridResistance, 47000.0));
    gridCapacitor().setCapacitance (std::max (params.gridCapacitance, 1.0e-11));
    outputHighPass.setCutoff (params.outputHighPassHz, 100000.0);
    emphasis.setCutoff (params.emphasisHighPassHz, 100000.0);
    updateGridSolution();
    // shapeAt returns this cached curve whenever the scale is exactly 1, so it must be rebuilt
    // with each parameter change.
    unitSupplyShape = shapeFor (1.0);
}

void WdfValveStage::updateGridSolution() noexcept
{
    const auto& sourceBranch = diode.port().first();
    const auto& gridNetwork = diode.port().second();
    const double nodeConductance = sourceBranch.portConductance() + gridNetwork.portConductance();

    grid.sourceShare = sourceBranch.portConductance() / nodeConductance;
    // The grid resistor adds to the node's conductance but holds no memory, so the two shares sum
    // to less than 1.
    grid.gridShare = gridCapacitor().portConductance() / nodeConductance;
    // With 68 kilohms, 22 nF and 48000 Hz, Rc is about 473 ohms and this comes to about 0.0138.
    grid.couplingReturn = 2.0 * couplingCapacitor().portResistance() / sourceBranch.portResistance();
    grid.couplingKeep = 1.0 - grid.couplingReturn;
}

WdfValveStage::LaneRun WdfValveStage::beginLaneRun (const WdfValveStage& other, double supplyScale) const noexcept
{
    const Run first = beginRun (supplyScale);
    const Run second = other.beginRun (supplyScale);
    // Both lanes run on the first stage's curve, which is why the parameters must match.
    return { { kit::lanes (first.memories.coupling, second.memories.coupling), kit::lanes (first.memories.grid, second.memories.grid),
               kit::lanes (first.memories.emphasis, second.memories.emphasis) },
             kit::lanes (first.output, second.output),
             first.shape };
}

void WdfValveStage::endLaneRun (WdfValveStage& other, const LaneRun& run) noexcept
{
    const auto laneOf = [&run] (int lane) -> Run
    {
        return { { run.memories.coupling[lane], run.memories.grid[lane], run.memories.emphasis[lane] }, run.output[lane], run.shape };
    };
    endRun (laneOf (0));
    other.endRun (laneOf (1));
}

void WdfValveStage::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate > 1000.0 ? newSampleRate : 48000.0;
    couplingCapacitor().prepare (sampleRate);
    gridCapacitor().prepare (sampleRate);
    emphasis.prepare (sampleRate);
    outputHighPass.prepare (sampleRate);
    setParams (params);
    reset();
}

void WdfValveStage::reset() noexcept
{
    couplingCapacitor().reset();
    gridCapacitor().reset();
    emphasis.reset();
    outputHighPass.reset();
}
} // namespace amp_dsp::wdf
