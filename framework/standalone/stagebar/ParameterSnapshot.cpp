/*
 * Copies parameter values out of a processor and back by position, so a snapshot has meaning just
 * for a processor with the same parameter order.
 */
#include "framework/standalone/stagebar/ParameterSnapshot.h"

namespace amp_ui
{

ParameterSnapshot ParameterSnapshot::of (const juce::AudioProcessor& processor)
{
    ParameterSnapshot snapshot;
    for (auto* parameter : processor.getParameters())
        snapshot.values.push_back (parameter->getValue());
    return snapshot;
}

void ParameterSnapshot::applyTo (juce::AudioProcessor& processor) const
{
    const auto& parameters = processor.getParameters();
    // When the lengths differ, the shared part is applied: 10 values on 12 parameters leave the
    // last two as they are.
    const auto count = juce::jmin ((size_t) parameters.size(), values.size());

    for (size_t i = 0; i < count; ++i)
        if (! juce::approximatelyEqual (parameters[(int) i]->getValue(), values[i]))
            parameters[(int) i]->setValueNotifyingHost (values[i]);
}

bool ParameterSnapshot::matches (const ParameterSnapshot& other) const
{
    // The sizes must be compared first, because std::equal reads as many values from the other
    // snapshot as this one has.
    return values.size() == other.values.size()
        && std::equal (values.begin(), values.end(), other.values.begin(),
                       [] (float a, float b) { return juce::approximatelyEqual (a, b); });
}

} // namespace amp_ui
