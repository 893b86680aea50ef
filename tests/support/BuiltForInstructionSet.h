#pragma once

#include "framework/dsp/InstructionSet.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace test_support
{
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
