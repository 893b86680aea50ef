#pragma once

#include <gtest/gtest.h>

#include <string>

namespace test_support
{

/** Names each case of a parameterised test after its `label` field, so a failure says which row
    of the table it is. */
struct ByLabel
{
    template <typename Case>
    std::string operator() (const ::testing::TestParamInfo<Case>& row) const
    {
        return row.param.label;
    }
};

} // namespace test_support
