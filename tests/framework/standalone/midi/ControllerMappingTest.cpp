/*
 * Checks how controller values from 0 to 127 move a parameter, according to its kind. Each row
 * sets a plain start value, applies its controller values in order to the parameter and compares
 * the plain value left at the end. Continuous parameters follow the controller over their whole
 * range, two-state ones toggle on a press, and larger choices are spread over the range.
 */
#include "framework/standalone/midi/ControllerMapping.h"
#include "framework/processor/ParameterIDs.h"
#include "tests/support/ParameterValues.h"
#include "tests/support/TestAmpProcessor.h"

#include <gtest/gtest.h>

namespace
{

namespace ids = amp_ui::ParameterIDs;
using amp_ui::ControllerMapping;

struct MappingCase
{
    const char* label;
    const char* parameterID;
    float startValue;              // plain
    std::vector<int> controllerValues;
    float expectedValue;           // plain, after all of them
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case type. Failures then show the label instead of raw bytes.
void PrintTo (const MappingCase& c, std::ostream* os) { *os << c.label; }

class ControllerMappingCases : public ::testing::TestWithParam<MappingCase> {};

TEST_P (ControllerMappingCases, MovesTheParameterAsAGuitaristExpects)
{
    test_support::TestAmpProcessor processor;
    const auto& c = GetParam();
    test_support::setPlainValue (processor, c.parameterID, c.startValue);

    auto& parameter = *processor.apvts.getParameter (c.parameterID);
    for (auto value : c.controllerValues)
        ControllerMapping::apply (parameter, value);

    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue (c.parameterID)->load(), c.expectedValue);
}

// A press is a value of 64 or more: { 63, 64 } ignores the first and toggles on the second, giving
// 1. For { 127, 0, 127, 0 } the switch goes to 1, stays, goes to 0 and stays.
INSTANTIATE_TEST_SUITE_P (
    Controllers, ControllerMappingCases,
    ::testing::Values (
        MappingCase { "KnobAtZeroIsItsMinimum", ids::outputLevel, 0.0f, { 0 }, -24.0f },
        MappingCase { "KnobAt127IsItsMaximum", ids::outputLevel, 0.0f, { 127 }, 24.0f },
        MappingCase { "KnobFollowsTheLastValue", ids::irBlend, 0.0f, { 127, 3, 127, 0 }, 0.0f },
        MappingCase { "SkewedKnobReachesItsTop", ids::postLpf, 12000.0f, { 127 }, 18000.0f },
        MappingCase { "SwitchTogglesOnAPress", ids::cabBypass, 0.0f, { 127 }, 1.0f },
        MappingCase { "SwitchIgnoresTheRelease", ids::cabBypass, 0.0f, { 127, 0 }, 1.0f },
        MappingCase { "SwitchTogglesBackOnTheNextPress", ids::cabBypass, 0.0f, { 127, 0, 127, 0 }, 0.0f },
        MappingCase { "SwitchTogglesFrom64", ids::irPhaseInvert, 0.0f, { 63, 64 }, 1.0f },
        MappingCase { "ChoiceOfTwoIsASwitch", ids::osMode, 0.0f, { 100 }, 1.0f },
        MappingCase { "ChoiceOfThreeSpreadsOverTheRange", ids::osFactor, 1.0f, { 127 }, 2.0f },
        MappingCase { "ChoiceOfThreeAtZero", ids::irAStock, 1.0f, { 0 }, 0.0f }),
    [] (const auto& row) { return std::string (row.param.label); });

} // namespace
