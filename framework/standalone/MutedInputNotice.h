#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace amp_ui
{

/** JUCE's standalone notice, kept as JUCE shows it: while the input is muted to avoid a
    feedback loop, a yellow band says so and offers the settings dialog. */
class MutedInputNotice : public juce::Component,
                         private juce::Value::Listener
{
public:
    static constexpr int height = 30;

    /** The value is the holder's "mute the input" flag; the notice is visible while it is true. */
    MutedInputNotice (const juce::Value& muteInput, std::function<void()> showAudioSettings);
    ~MutedInputNotice() override;

    /** Called after the notice appeared or went. */
    std::function<void()> onVisibilityChange;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void valueChanged (juce::Value& value) override;

    juce::Value muted;
    juce::Label notice { "notification", "Audio input is muted to avoid feedback loop" };
    juce::TextButton settingsButton { "Settings..." };
};

} // namespace amp_ui
