/*
 * Pins the parameter list a host sees: identifiers, names, order, ranges, defaults, labels and
 * choice texts. The expected values sit in one table whose row number is the parameter index, and
 * the first test walks the table and the processor side by side. The other tests check how default
 * choices read as text, and how the two post filters map the 0 to 1 knob range to frequencies.
 */
#include "product/processor/VeskerAmpProcessor.h"

#include <gtest/gtest.h>

namespace
{

// One expected parameter. Minimum, maximum, step and default are plain values, such as Hz or a
// choice index, not normalised ones.
struct ParameterRow
{
    const char* id;
    const char* name;
    float minimum, maximum, step, defaultValue;
    const char* label;
    juce::StringArray choices;  // empty for floats and switches
    // Tells a bool parameter from a two-way choice, which has the same 0 to 1 range and step of 1.
    bool isSwitch = false;
};

// Must stay above parameterTable, which copies it during static initialisation; globals in one
// file are initialised in the order they are defined.
const juce::StringArray cabinets { "1x12 Open Ceramic", "1x12 Open Alnico", "4x12 Closed Heavy" };

// Row order is part of the check: moving a row moves the index it is compared with, for example
// os_factor at 8.
const std::vector<ParameterRow> parameterTable {
    { "vesker_channel", "Channel", 0, 1, 1, 1, "", { "Pentode", "Dual Triode" } },
    { "vesker_gain", "Gain / Volume", 0, 10, 0.05f, 5.5f, "", {} },
    { "vesker_bass", "Bass", 0, 10, 0.05f, 5.0f, "", {} },
    { "vesker_treble", "Treble", 0, 10, 0.05f, 6.0f, "", {} },
    { "vesker_top_cut", "Top Cut", 0, 10, 0.05f, 2.5f, "", {} },
    { "vesker_master", "Master Volume", 0, 10, 0.05f, 6.2f, "", {} },
    { "input_gain", "Input Gain", -24, 24, 0.1f, 0.0f, "dB", {} },
    { "gate_threshold", "Noise Gate", -80, -20, 0.5f, -80.0f, "dB", {} },
    { "os_factor", "Oversampling", 0, 2, 1, 1, "", { "2x", "4x", "8x" } },
    { "os_mode", "AA Filter", 0, 1, 1, 0, "", { "IIR (Min-Phase)", "Linear Phase" } },
    { "cab_bypass", "Cab Bypass", 0, 1, 1, 0, "", {}, true },
    { "ir_blend", "IR Blend", 0, 1, 0.001f, 0.0f, "", {} },
    { "ir_phase_invert", "IR B Phase Invert", 0, 1, 1, 0, "", {}, true },
    { "ir_a_stock", "IR A Stock Cab", 0, 2, 1, 1, "", cabinets },
    { "ir_b_stock", "IR B Stock Cab", 0, 2, 1, 0, "", cabinets },
    { "post_hpf", "Post HPF", 40, 200, 0.5f, 80.0f, "Hz", {} },
    { "post_lpf", "Post LPF", 3000, 18000, 10, 12000.0f, "Hz", {} },
    { "output_level", "Output", -24, 24, 0.1f, 0.0f, "dB", {} },
};

// The reference cast throws std::bad_cast if the parameter has no range, instead of handing back a
// null pointer.
juce::RangedAudioParameter& parameterAt (juce::AudioProcessor& processor, int index)
{
    return dynamic_cast<juce::RangedAudioParameter&> (*processor.getParameters()[index]);
}

TEST (VeskerAmpProcessor, ListsEveryParameterInTableOrderWithItsRangeDefaultAndLabel)
{
    VeskerAmpProcessor processor;
    // Fatal on purpose, because the loop below would otherwise index past the shorter of the two
    // lists.
    ASSERT_EQ (processor.getParameters().size(), (int) parameterTable.size());

    for (int i = 0; i < (int) parameterTable.size(); ++i)
    {
        const auto& row = parameterTable[(size_t) i];
        auto& parameter = parameterAt (processor, i);
        const auto& range = parameter.getNormalisableRange();
        SCOPED_TRACE (row.id);

        EXPECT_EQ (parameter.getParameterID(), row.id);
        EXPECT_EQ (parameter.getName (100), row.name);
        EXPECT_EQ (parameter.getLabel(), row.label);
        EXPECT_EQ (parameter.getVersionHint(), 1);
        EXPECT_FLOAT_EQ (range.start, row.minimum);
        EXPECT_FLOAT_EQ (range.end, row.maximum);
        EXPECT_FLOAT_EQ (range.interval, row.step);
        // Default and current value come normalised from 0 to 1, so they are converted back to
        // plain units first. A new processor must stand at its defaults.
        EXPECT_FLOAT_EQ (parameter.convertFrom0to1 (parameter.getDefaultValue()), row.defaultValue);
        EXPECT_FLOAT_EQ (parameter.convertFrom0to1 (parameter.getValue()), row.defaultValue);
        // Compares both ways: a switch must be a bool parameter, and any other row must not be
        // one.
        EXPECT_EQ (dynamic_cast<juce::AudioParameterBool*> (&parameter) != nullptr, row.isSwitch);

        // Rows without choices must not be choice parameters, and rows with them must be, or one
        // of the branches fails.
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
            EXPECT_EQ (choice->choices, row.choices);
        else
            EXPECT_TRUE (row.choices.isEmpty());
    }
}

TEST (VeskerAmpProcessor, DefaultChoicesReadAsTheirTexts)
{
    VeskerAmpProcessor processor;
    const auto text = [&] (const char* id) { return processor.apvts.getParameter (id)->getCurrentValueAsText(); };

    EXPECT_EQ (text ("os_factor"), "4x");
    EXPECT_EQ (text ("ir_a_stock"), "1x12 Open Alnico");
    EXPECT_EQ (text ("ir_b_stock"), "1x12 Open Ceramic");
    EXPECT_EQ (text ("vesker_channel"), "Dual Triode");
    EXPECT_EQ (processor.getName(), "Ostravel");
}

TEST (VeskerAmpProcessor, PostFiltersSitAtTheirCentresHalfwayAndSnapToTheirSteps)
{
    VeskerAmpProcessor processor;
    auto& hpf = *processor.apvts.getParameter ("post_hpf");
    auto& lpf = *processor.apvts.getParameter ("post_lpf");

    // The halfway point is not the arithmetic middle, which would be 120 Hz for the high-pass and
    // 10500 Hz for the low-pass.
    EXPECT_NEAR (hpf.convertFrom0to1 (0.5f), 90.0f, 1e-3f);
    EXPECT_NEAR (lpf.convertFrom0to1 (0.5f), 8000.0f, 1e-2f);
    // Skew is log(0.5) / log((centre - start) / (end - start)). The high-pass has 50 / 160 =
    // 0.3125, which gives 0.59592; the low-pass has 5000 / 15000, which gives 0.63093.
    EXPECT_NEAR (hpf.getNormalisableRange().skew, 0.59592f, 1e-5f);
    EXPECT_NEAR (lpf.getNormalisableRange().skew, 0.63093f, 1e-5f);

    // Steps count from the range start: 90.3 lies 100.6 steps of 0.5 above 40 and rounds to 101,
    // which is 90.5. Likewise 8004 lies 500.4 steps of 10 above 3000 and rounds to 500, which is
    // 8000.
    EXPECT_FLOAT_EQ (hpf.convertFrom0to1 (hpf.convertTo0to1 (90.3f)), 90.5f);
    EXPECT_FLOAT_EQ (lpf.convertFrom0to1 (lpf.convertTo0to1 (8004.0f)), 8000.0f);
}

} // namespace
