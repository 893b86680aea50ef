/*
 * Asks the CPU the program runs on which builds of a hot loop it can run. The list and the widest
 * set both rest on cpuRuns, so they agree.
 */
#include "framework/dsp/InstructionSet.h"

namespace amp_dsp
{
bool cpuRuns (InstructionSet set) noexcept
{
    if (set == InstructionSet::x86_64)
        return true;

    // Also true only where the system saves the wide registers.
    __builtin_cpu_init();
    // Both features are needed, since runBuiltForAvx2Fma compiles for the two together.
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
}

std::vector<InstructionSet> instructionSetsThisCpuRuns()
{
    std::vector<InstructionSet> sets { InstructionSet::x86_64 };
    if (cpuRuns (InstructionSet::avx2Fma))
        sets.push_back (InstructionSet::avx2Fma);
    return sets;
}

InstructionSet widestInstructionSetThisCpuRuns() noexcept
{
    return cpuRuns (InstructionSet::avx2Fma) ? InstructionSet::avx2Fma : InstructionSet::x86_64;
}

const char* nameOf (InstructionSet set) noexcept
{
    return set == InstructionSet::avx2Fma ? "Avx2Fma" : "X86_64";
}
} // namespace amp_dsp
