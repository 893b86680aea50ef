/*
 * Checks the path from a stored knob value to the amplifier engine's raw parameters. Both tests
 * call updateEngineParameters by hand instead of rendering audio, then read the engine back by
 * index. The first covers the defaults, the second single changes, with both ends of the gain
 * range among them.
 */
#include "product/dsp/VeskerAmpEngine.h"
#include "product/processor/VeskerAmpProcessor.h"
#include "tests/support/ParameterValues.h"

#include <gtest/gtest.h>

namespace
{
/** Reaches the engine the processor base owns. */
class ProcessorWithEngineAccess : public VeskerAmpProcessor
{
public:
    // The reference cast throws std::bad_cast if the processor owns another engine type, so a
    // swapped engine fails the test at once.
    const amp_dsp::VeskerAmpEngine& engine() const { return dynamic_cast<const amp_dsp::VeskerAmpEngine&> (*getEngine()); }
};

TEST (VeskerAmpProcessorEngine, DefaultParametersReachTheEngineAsSinglePrecisionTenths)
{
    ProcessorWithEngineAccess processor;
    processor.updateEngineParameters();
    const auto& engine = processor.engine();

    EXPECT_STREQ (engine.getName(), "chowdsp_wdf (Ostravel)");

    // The stored knob value times 0.1 in single precision, the channel choice unscaled.
    const char* ids[] = { "vesker_channel", "vesker_gain", "vesker_bass", "vesker_treble", "vesker_top_cut", "vesker_master" };
    const float expected[] = { 1.0f, 0.55f, 0.5f, 0.6f, 0.25f, 0.62f };
    // The loop index doubles as the engine's parameter index, so ids must stay in engine order,
    // with the channel at 0.
    for (unsigned i = 0; i < 6; ++i)
    {
        const float stored = processor.apvts.getRawParameterValue (ids[i])->load();
        EXPECT_EQ (engine.getRawParameter (i), i == 0 ? stored : stored * 0.1f) << ids[i];
        // Pins the value itself: a stored gain of 5.5 must arrive as 0.55.
        EXPECT_FLOAT_EQ (engine.getRawParameter (i), expected[i]) << ids[i];
    }
}

TEST (VeskerAmpProcessorEngine, KnobChangesReachTheEngineAtTheNextUpdate)
{
    struct Case
    {
        const char* id;
        float plainValue;
        unsigned index;
        float sent;
    };
    const Case cases[] = { { "vesker_channel", 0.0f, amp_dsp::VeskerAmpEngine::Channel, 0.0f },
                           { "vesker_gain", 10.0f, amp_dsp::VeskerAmpEngine::Gain, 1.0f },
                           { "vesker_gain", 0.0f, amp_dsp::VeskerAmpEngine::Gain, 0.0f },
                           { "vesker_top_cut", 7.5f, amp_dsp::VeskerAmpEngine::TopCut, 0.75f } };

    for (const auto& c : cases)
    {
        // A fresh processor keeps one case's change out of the next.
        ProcessorWithEngineAccess processor;
        test_support::setPlainValue (processor, c.id, c.plainValue);
        processor.updateEngineParameters();
        EXPECT_EQ (processor.engine().getRawParameter (c.index), c.sent) << c.id << " at " << c.plainValue;
    }
}
} // namespace
