/*
 * Tracks which preset the controls came from and whether they still match it. Choosing, saving,
 * renaming and deleting go through the library, and when they succeed they end in setCurrent,
 * which stores the name, checks the marker and notifies; a failure is returned with the current
 * preset left as it was. Parameter changes take a slower path: an asynchronous update starts a
 * timer, and its one tick checks the marker and notifies if it has changed.
 */
#include "framework/standalone/stagebar/PresetSession.h"

#include "framework/standalone/StandaloneSettingsKeys.h"

namespace amp_ui
{

namespace
{
    constexpr int recheckAfterChangeMs = 100;
}

PresetSession::PresetSession (juce::AudioProcessor& processorToControl, PresetLibrary& presetLibrary,
                              ControlHistory& controlHistory, juce::PropertySet* settingsToUse)
    : processor (processorToControl), library (presetLibrary), history (controlHistory), settings (settingsToUse)
{
    // The stored name just selects the preset; its values are not applied. If the controls differ
    // from it, the marker is set from the start.
    if (settings != nullptr)
    {
        const auto index = library.indexOf (settings->getValue (StandaloneSettingsKeys::currentPreset));
        if (index >= 0)
            current = library.getPresets()[(size_t) index];
    }

    updateModified();
    processor.addListener (this);
}

PresetSession::~PresetSession()
{
    // The listener goes first so that no parameter change can trigger another update, then the
    // pending update, which could otherwise start the timer again.
    processor.removeListener (this);
    cancelPendingUpdate();
    stopTimer();
}

int PresetSession::currentIndex() const
{
    if (! current.has_value())
        return -1;

    const auto& presets = library.getPresets();
    const auto found = std::find (presets.begin(), presets.end(), *current);
    return found != presets.end() ? (int) (found - presets.begin()) : -1;
}

juce::Result PresetSession::choose (int index)
{
    const auto& presets = library.getPresets();
    if (index < 0 || index >= (int) presets.size())
        return juce::Result::fail ("there is no preset " + juce::String (index + 1) + " (the list has " + juce::String ((int) presets.size()) + ")");

    const auto preset = presets[(size_t) index];
    // The old values must be taken before the library moves the controls. The undo step is
    // recorded after the apply has succeeded, so a refused preset leaves no step.
    const auto before = ParameterSnapshot::of (processor);
    if (const auto applied = library.apply (preset, processor); applied.failed())
        return applied;

    history.recordChange (before, ParameterSnapshot::of (processor));
    setCurrent (preset);
    return juce::Result::ok();
}

juce::Result PresetSession::step (int direction)
{
    const auto& presets = library.getPresets();
    const auto count = (int) presets.size();
    auto index = currentIndex();
    // Starting just outside the list makes the first move land on an end: with 5 presets, +1 goes
    // from -1 to 0, and -1 goes from 5 to 4.
    if (index < 0)
        index = direction > 0 ? -1 : count;

    // At most one full round is made, ending on the starting preset, so a single readable preset
    // is applied again. An empty list skips the loop, and with it a division by zero.
    for (int tried = 0; tried < count; ++tried)
    {
        // The remainder of a negative number is negative in C++, so count is added before the
        // second one: from 0 back in a list of 5, -1 becomes 4.
        index = ((index + direction) % count + count) % count;
        if (presets[(size_t) index].isReadable())
            return choose (index);
    }

    return juce::Result::fail ("there is no readable preset");
}

juce::Result PresetSession::checkCurrentIsUserPreset() const
{
    if (! current.has_value())
        return juce::Result::fail ("no preset is chosen");

    if (current->isFactory())
        return juce::Result::fail ("'" + current->name + "' is a factory preset; save it under a name of your own");

    return juce::Result::ok();
}

juce::Result PresetSession::save()
{
    if (const auto checked = checkCurrentIsUserPreset(); checked.failed())
        return checked;

    const auto saved = library.save (*current, processor);
    // The preset is the same, but setCurrent also checks the marker against what was just saved
    // and notifies.
    if (saved.wasOk())
        setCurrent (current);
    return saved;
}

juce::Result PresetSession::saveAs (const juce::String& name)
{
    Preset saved;
    const auto result = library.saveAs (name, processor, &saved);
    if (result.wasOk())
        setCurrent (saved);
    return result;
}

juce::Result PresetSession::renameCurrent (const juce::String& newName)
{
    if (const auto checked = checkCurrentIsUserPreset(); checked.failed())
        return checked;

    Preset renamed;
    const auto result = library.rename (*current, newName, &renamed);
    if (result.wasOk())
        setCurrent (renamed);
    return result;
}

juce::Result PresetSession::removeCurrent()
{
    if (const auto checked = checkCurrentIsUserPreset(); checked.failed())
        return checked;

    const auto result = library.remove (*current);
    if (result.wasOk())
        setCurrent (std::nullopt);
    return result;
}

void PresetSession::refresh()
{
    library.refresh();
    // A preset that is no longer in the list is dropped. setCurrent runs in either case, because
    // listeners must hear of a changed list even when the current preset is still there.
    if (currentIndex() < 0)
        current.reset();
    setCurrent (current);
}

void PresetSession::setCurrent (std::optional<Preset> preset)
{
    current = std::move (preset);

    if (settings != nullptr)
        settings->setValue (StandaloneSettingsKeys::currentPreset, current.has_value() ? current->name : juce::String());

    updateModified();
    notify();
}

bool PresetSession::updateModified()
{
    const auto wasModified = modified;
    modified = current.has_value() && ! library.matches (*current, processor);
    // The result says whether the marker flipped, which lets the timer stay silent while a drag
    // keeps the controls modified.
    return modified != wasModified;
}

void PresetSession::notify()
{
    if (onChange != nullptr)
        onChange();
}

void PresetSession::handleAsyncUpdate()
{
    // A running timer is not restarted, so during a long drag the check still comes about every
    // 100 ms instead of waiting for the drag to end.
    if (! isTimerRunning())
        startTimer (recheckAfterChangeMs);
}

void PresetSession::timerCallback()
{
    // The timer is stopped at its first tick, so nothing runs until the next change.
    stopTimer();
    if (updateModified())
        notify();
}

} // namespace amp_ui
