#pragma once

#include "framework/dsp/InstructionSet.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace test_support
{
template <typename Work>
[[OSTRAVEL_BUILT_FOR_AVX2_FMA, gnu::flatten]] void runBuiltForAvx2Fma (Work& work)
{
    work();
}

/** Calls work() with everything it inlines built for the given set, as the engine's hot loops are. */
template <typename Work>
void runBuiltFor (amp_dsp::InstructionSet set, Work&& work)
{
    if (set == amp_dsp::InstructionSet::avx2Fma)
        runBuiltForAvx2Fma (work);
    else
        work();
}

/** Every instruction set this CPU runs, as a parameter of a test. */
inline auto instructionSetsOfThisCpu()
{
    return ::testing::ValuesIn (amp_dsp::instructionSetsThisCpuRuns());
}

/** Names a (case, instruction set) row after the case's `name` field and the set. */
struct ByNameAndInstructionSet
{
    template <typename Row>
    std::string operator() (const ::testing::TestParamInfo<Row>& row) const
    {
        return std::string (std::get<0> (row.param).name) + "_" + amp_dsp::nameOf (std::get<1> (row.param));
    }
};
} // namespace test_support
