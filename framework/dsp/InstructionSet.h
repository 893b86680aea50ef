#pragma once

#include <vector>

namespace amp_dsp
{
/** The instruction sets a hot loop is built for: every x86-64 CPU's, and AVX2 with fused
    multiply-add. The wider one rounds products and sums in one step, so its output differs from
    the other's in the last bits. */
enum class InstructionSet
{
    x86_64,
    avx2Fma
};

bool cpuRuns (InstructionSet set) noexcept;

/** The sets this CPU runs, narrowest first. */
std::vector<InstructionSet> instructionSetsThisCpuRuns();

/** The widest set this CPU runs. */
InstructionSet widestInstructionSetThisCpuRuns() noexcept;

const char* nameOf (InstructionSet set) noexcept;

/** work() with everything it calls inlined and built for InstructionSet::avx2Fma; only where
    cpuRuns (InstructionSet::avx2Fma) is true. */
template <typename Work>
[[gnu::target ("avx2,fma"), gnu::flatten]] void runBuiltForAvx2Fma (Work& work)
{
    work();
}

/** Calls work() built for the given set: a hot loop's one choice, taken outside its samples. */
template <typename Work>
void runBuiltFor (InstructionSet set, Work&& work)
{
    if (set == InstructionSet::avx2Fma)
        runBuiltForAvx2Fma (work);
    else
        work();
}
} // namespace amp_dsp
