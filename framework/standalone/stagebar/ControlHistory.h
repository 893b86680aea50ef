#pragma once

#include "framework/standalone/stagebar/ParameterSnapshot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <map>
#include <vector>

namespace amp_ui
{

/** Undo and redo of control changes, one step per gesture.

    The parameter tree keeps no undo history of its own; this one listens to the processor's
    gestures (every drag, click, wheel turn or typed value in the editor is one) and records the
    controls a gesture moved, with their values before and after it. Changes outside a gesture
    (MIDI controllers, a restored state) are not steps; several controls changed at once (a
    preset) can be recorded as one step, and so can a change that is no parameter's (a cabinet
    file loaded), with what undoes and redoes it. Message thread only. */
class ControlHistory : private juce::AudioProcessorListener
{
public:
    struct Change
    {
        int parameterIndex;
        float before, after;
    };

    /** Undoes (false) or redoes (true) a change that is no parameter's. */
    using Replay = std::function<void (bool forwards)>;

    struct Step
    {
        std::vector<Change> changes;
        Replay replay;
    };

    struct Steps
    {
        std::vector<Step> undoable, redoable;
    };

    static constexpr size_t maximumSteps = 200;

    explicit ControlHistory (juce::AudioProcessor& processor);
    ~ControlHistory() override;

    bool canUndo() const noexcept { return ! steps.undoable.empty(); }
    bool canRedo() const noexcept { return ! steps.redoable.empty(); }
    void undo();
    void redo();

    /** Records the difference of two snapshots as one step, if there is any. */
    void recordChange (const ParameterSnapshot& before, const ParameterSnapshot& after);

    /** Records a change made outside the parameters as one step. */
    void recordAction (Replay replay);

    /** Swaps the whole history with another, as the A/B compare does for its two settings. */
    void exchangeSteps (Steps& other);

    /** Called when undo or redo becomes possible or impossible. */
    std::function<void()> onChange;

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex) override;

    void push (Step step);
    void apply (const Step& step, bool forwards);
    void replay (std::vector<Step>& from, std::vector<Step>& to, bool forwards);
    float valueOf (int parameterIndex) const;

    juce::AudioProcessor& processor;
    Steps steps;
    std::map<int, float> gestureStartValues;
    bool applying = false;
};

} // namespace amp_ui
