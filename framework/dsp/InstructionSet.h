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

/** Marks a function to be built for InstructionSet::avx2Fma; call it only where
    cpuRuns (InstructionSet::avx2Fma) is true. What it inlines is built for that set too. */
#define OSTRAVEL_BUILT_FOR_AVX2_FMA gnu::target ("avx2,fma")

bool cpuRuns (InstructionSet set) noexcept;

/** The sets this CPU runs, narrowest first. */
std::vector<InstructionSet> instructionSetsThisCpuRuns();

/** The widest set this CPU runs. */
InstructionSet widestInstructionSetThisCpuRuns() noexcept;

const char* nameOf (InstructionSet set) noexcept;
} // namespace amp_dsp
