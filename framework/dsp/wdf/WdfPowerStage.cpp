#include "framework/dsp/wdf/WdfPowerStage.h"

namespace amp_dsp::wdf
{
WdfPowerStage::WdfPowerStage() noexcept
{
    updateGridSolution();
    updateCoefficients();
}

WdfPowerStage::LaneRun WdfPowerStage::beginLaneRun (const WdfPowerStage& other) const noexcept
{
    const Run first = beginRun();
    const Run second = other.beginRun();
    const auto chain = [&] (double SampleChain::*member) { return kit::lanes (first.chain.*member, second.chain.*member); };
    const auto output = [&] (double OutputOf<double>::*member) { return kit::lanes (first.output.*member, second.output.*member); };
    return { saturation,
             { chain (&SampleChain::coupling), chain (&SampleChain::envelope), chain (&SampleChain::supply), chain (&SampleChain::gridDrive) },
             { output (&OutputOf<double>::highPass), output (&OutputOf<double>::lowPass), output (&OutputOf<double>::dc),
               output (&OutputOf<double>::previous) } };
}

void WdfPowerStage::endLaneRun (WdfPowerStage& other, const LaneRun& run) noexcept
{
    const auto laneOf = [&run] (int lane) -> Run
    {
        const auto& c = run.chain;
        const auto& o = run.output;
        return { run.constants,
                 { c.coupling[lane], c.envelope[lane], c.supply[lane], c.gridDrive[lane] },
                 { o.highPass[lane], o.lowPass[lane], o.dc[lane], o.previous[lane] } };
    };
    endRun (laneOf (0));
    other.endRun (laneOf (1));
}

void WdfPowerStage::updateGridSolution() noexcept
{
    const auto& sourceBranch = diodePair.port().first();
    saturation.grid.sourceShare = sourceBranch.portConductance() / diodePair.port().portConductance();
    saturation.grid.couplingReturn = 2.0 * couplingCapacitor().portResistance() / sourceBranch.portResistance();
    updateSaturationConstants();
}

void WdfPowerStage::updateSaturationConstants() noexcept
{
    auto& k = saturation;
    k.sagDepth = params.sagDepth;
    k.headroom = params.headroom;
    k.feedback = params.feedbackAmount;
    k.driveScale = (1.0 + 0.65 * params.feedbackAmount) * params.drive;
    k.expansion = params.expansion * 0.15;
    k.onePlusExpansion = 1.0 + k.expansion;
    k.limitedAbove = 16.0 + k.expansion * 16.0 * 16.0 / 17.0;
    k.limitedBelow = -k.limitedAbove; // the same operations on -16 round to exactly this
    k.couplingKeep = 1.0 - k.grid.couplingReturn;
    k.attackKeep = 1.0 - k.attack;
    k.releaseKeep = 1.0 - k.release;
}

void WdfPowerStage::setParams (const Params& newParams, double presenceAmount) noexcept
{
    params = newParams;
    saturation.presence = presenceAmount;
    updateCoefficients();
}

void WdfPowerStage::updateCoefficients() noexcept
{
    outputLowPass.setCutoff (params.lowPassHz, 10000.0);
    outputHighPass.setCutoff (params.highPassHz, 100000.0);
    feedbackHighPass.setCutoff (params.feedbackHighPassHz, 100000.0);
    dcHighPass.setCutoff (12.0, 100000.0);
    saturation.attack = std::exp (-1.0 / std::max (params.sagAttackMs * 0.001 * sampleRate, 1.0));
    saturation.release = std::exp (-1.0 / std::max (params.sagReleaseMs * 0.001 * sampleRate, 1.0));
    updateSaturationConstants();
}

void WdfPowerStage::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate > 1000.0 ? newSampleRate : 48000.0;
    couplingCapacitor().prepare (sampleRate);
    updateGridSolution();
    outputLowPass.prepare (sampleRate);
    outputHighPass.prepare (sampleRate);
    feedbackHighPass.prepare (sampleRate);
    dcHighPass.prepare (sampleRate);
    updateCoefficients();
    reset();
}

void WdfPowerStage::reset() noexcept
{
    couplingCapacitor().reset();
    outputLowPass.reset();
    outputHighPass.reset();
    feedbackHighPass.reset();
    dcHighPass.reset();
    sagEnvelope = 0.0;
    previousOutput = 0.0;
    supplyFactor = 1.0;
}
} // namespace amp_dsp::wdf
