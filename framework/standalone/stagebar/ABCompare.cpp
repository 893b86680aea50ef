/*
 * Switches the processor between two parameter snapshots and swaps the matching undo steps in and
 * out of the shared history. The active setting's steps live in the history, and its own slot in
 * storedSteps stays empty.
 */
#include "framework/standalone/stagebar/ABCompare.h"

namespace amp_ui
{

ABCompare::ABCompare (juce::AudioProcessor& processorToControl, ControlHistory& controlHistory)
    : processor (processorToControl), history (controlHistory)
{
}

void ABCompare::choose (Setting setting)
{
    if (setting == active)
        return;

    const auto present = ParameterSnapshot::of (processor);
    stored[(size_t) active] = present;
    // The history now holds the empty list, so steps recorded while the values are applied do not
    // join either setting's own; the last assignment drops them.
    history.exchangeSteps (storedSteps[(size_t) active]);

    active = setting;
    stored[(size_t) active].value_or (present).applyTo (processor);
    history.exchangeSteps (storedSteps[(size_t) active]);
    storedSteps[(size_t) active] = {};

    if (onChange != nullptr)
        onChange();
}

void ABCompare::copyToOther()
{
    const auto other = (size_t) (active == a ? b : a);
    stored[other] = ParameterSnapshot::of (processor);
    storedSteps[other] = {};

    if (onChange != nullptr)
        onChange();
}

} // namespace amp_ui
