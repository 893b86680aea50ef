#pragma once

#include "framework/presets/PresetLibrary.h"
#include "framework/standalone/stagebar/ControlHistory.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <optional>

namespace amp_ui
{

/** The preset the application's controls came from, and what the stage bar does with presets:
    choose one (by menu, previous and next, or MIDI program change), see whether the controls
    still hold it, save over it, save as, rename and delete.

    Choosing a preset is one undo step. The current preset's name is kept in the settings
    (StandaloneSettingsKeys::currentPreset) so that the bar names it again after a restart, when
    the controls come back from the saved plug-in state. Whether the controls still match it
    is checked again a tenth of a second after they change. Message thread only. */
class PresetSession : private juce::AudioProcessorListener,
                      private juce::AsyncUpdater,
                      private juce::Timer
{
public:
    /** The settings may be null. */
    PresetSession (juce::AudioProcessor& processor, PresetLibrary& library, ControlHistory& history, juce::PropertySet* settings);
    ~PresetSession() override;

    const std::vector<Preset>& getPresets() const noexcept { return library.getPresets(); }
    const juce::File& getUserFolder() const noexcept { return library.getUserFolder(); }

    /** The preset the controls came from; none after a reset or when it was deleted. */
    const std::optional<Preset>& getCurrent() const noexcept { return current; }

    /** Whether the controls differ from the current preset (false without one). */
    bool isModified() const noexcept { return modified; }

    /** Applies the preset at this index of the list; fails for an index outside the list or
        an unreadable preset, changing nothing. */
    juce::Result choose (int index);

    /** The next (+1) or previous (-1) readable preset in the list, going round; without a
        current preset, the first or the last. */
    juce::Result step (int direction);

    /** Writes the controls over the current preset, which must be a user preset. */
    juce::Result save();
    juce::Result saveAs (const juce::String& name);
    juce::Result renameCurrent (const juce::String& newName);
    juce::Result removeCurrent();

    /** Checks the modified marker again after a change that is no parameter's (a cabinet file). */
    void controlsChanged() { triggerAsyncUpdate(); }

    /** Reads the user folder again, for files changed outside the application. */
    void refresh();

    /** Called when the list, the current preset or its modified marker changed. */
    std::function<void()> onChange;

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { triggerAsyncUpdate(); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void handleAsyncUpdate() override;
    void timerCallback() override;

    int currentIndex() const;
    void setCurrent (std::optional<Preset> preset);
    bool updateModified();
    void notify();
    juce::Result checkCurrentIsUserPreset() const;

    juce::AudioProcessor& processor;
    PresetLibrary& library;
    ControlHistory& history;
    juce::PropertySet* settings;
    std::optional<Preset> current;
    bool modified = false;
};

} // namespace amp_ui
