#pragma once

#include "framework/standalone/stagebar/ControlHistory.h"

#include <array>
#include <functional>
#include <optional>

namespace amp_ui
{

/** Two settings of the controls to switch between. Choosing the other setting keeps the
    present one in its place and recalls the other; the first time B is chosen it starts as a
    copy of A. Each setting keeps its own undo history. Message thread only. */
class ABCompare
{
public:
    enum Setting { a = 0, b = 1 };

    ABCompare (juce::AudioProcessor& processor, ControlHistory& history);

    Setting getActive() const noexcept { return active; }
    void choose (Setting setting);

    /** Makes the other setting a copy of the present controls, with no history. */
    void copyToOther();

    std::function<void()> onChange;

private:
    juce::AudioProcessor& processor;
    ControlHistory& history;
    Setting active = a;
    std::array<std::optional<ParameterSnapshot>, 2> stored;
    std::array<ControlHistory::Steps, 2> storedSteps;
};

} // namespace amp_ui
