/*
 * Records parameter gestures, snapshot differences and custom actions as steps on an undo and a
 * redo stack. A gesture's start value is kept until its end, when both values form a step. Undo
 * and redo move a step from one stack to the other after applying it, and a new step clears the
 * redo stack.
 */
#include "framework/standalone/stagebar/ControlHistory.h"

namespace amp_ui
{

ControlHistory::ControlHistory (juce::AudioProcessor& processorToFollow)
    : processor (processorToFollow)
{
    processor.addListener (this);
}

ControlHistory::~ControlHistory()
{
    processor.removeListener (this);
}

float ControlHistory::valueOf (int parameterIndex) const
{
    auto* parameter = processor.getParameters()[parameterIndex];
    return parameter != nullptr ? parameter->getValue() : 0.0f;
}

void ControlHistory::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex)
{
    // emplace keeps the first value if a gesture begins twice. Gestures that begin during a replay
    // are not noted, so undoing does not create steps.
    if (! applying)
        gestureStartValues.emplace (parameterIndex, valueOf (parameterIndex));
}

void ControlHistory::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex)
{
    const auto start = gestureStartValues.find (parameterIndex);
    // A gesture without a noted start, for example one cut off by exchangeSteps(), records
    // nothing.
    if (start == gestureStartValues.end())
        return;

    const auto before = start->second;
    const auto after = valueOf (parameterIndex);
    gestureStartValues.erase (start);

    if (! juce::approximatelyEqual (before, after))
        push ({ { { parameterIndex, before, after } }, nullptr });
}

void ControlHistory::recordChange (const ParameterSnapshot& before, const ParameterSnapshot& after)
{
    Step step;
    // Snapshots are compared by position, up to the shorter one's length; a change at position 3
    // becomes parameter index 3.
    for (size_t i = 0; i < juce::jmin (before.values.size(), after.values.size()); ++i)
        if (! juce::approximatelyEqual (before.values[i], after.values[i]))
            step.changes.push_back ({ (int) i, before.values[i], after.values[i] });

    if (! step.changes.empty())
        push (std::move (step));
}

// An action step has no parameter changes; its function gets true for redo and false for undo.
void ControlHistory::recordAction (Replay replay)
{
    push ({ {}, std::move (replay) });
}

void ControlHistory::push (Step step)
{
    steps.undoable.push_back (std::move (step));
    // Past the limit the oldest step goes, so the latest ones stay undoable.
    if (steps.undoable.size() > maximumSteps)
        steps.undoable.erase (steps.undoable.begin());

    steps.redoable.clear();

    if (onChange != nullptr)
        onChange();
}

void ControlHistory::apply (const Step& step, bool forwards)
{
    const juce::ScopedValueSetter<bool> notRecorded (applying, true);
    const auto& parameters = processor.getParameters();

    for (const auto& change : step.changes)
        if (auto* parameter = parameters[change.parameterIndex])
            parameter->setValueNotifyingHost (forwards ? change.after : change.before);

    if (step.replay != nullptr)
        step.replay (forwards);
}

void ControlHistory::undo()
{
    replay (steps.undoable, steps.redoable, false);
}

void ControlHistory::redo()
{
    replay (steps.redoable, steps.undoable, true);
}

void ControlHistory::replay (std::vector<Step>& from, std::vector<Step>& to, bool forwards)
{
    if (from.empty())
        return;

    // The step is taken off its stack before it is applied and reaches the other stack afterwards,
    // so onChange sees both stacks complete.
    auto step = std::move (from.back());
    from.pop_back();
    apply (step, forwards);
    to.push_back (std::move (step));

    if (onChange != nullptr)
        onChange();
}

void ControlHistory::exchangeSteps (Steps& other)
{
    std::swap (steps, other);
    // Start values noted under the previous steps must not produce a step in the list just swapped
    // in.
    gestureStartValues.clear();

    if (onChange != nullptr)
        onChange();
}

} // namespace amp_ui
