/*
 * Shows a band with a label and a button while a shared juce::Value is true. The constructor takes
 * the starting visibility from it, and later changes arrive through valueChanged, which then tells
 * the owner.
 */
#include "framework/standalone/MutedInputNotice.h"

namespace amp_ui
{

MutedInputNotice::MutedInputNotice (const juce::Value& muteInput, std::function<void()> showAudioSettings)
{
    setOpaque (true);
    notice.setColour (juce::Label::textColourId, juce::Colours::black);
    settingsButton.onClick = std::move (showAudioSettings);
    addAndMakeVisible (notice);
    addAndMakeVisible (settingsButton);

    // Shares the caller's value source, so a change made there reaches valueChanged.
    muted.referTo (muteInput);
    muted.addListener (this);
    setVisible ((bool) muted.getValue());
}

MutedInputNotice::~MutedInputNotice()
{
    muted.removeListener (this);
}

void MutedInputNotice::valueChanged (juce::Value&)
{
    setVisible ((bool) muted.getValue());

    if (onVisibilityChange != nullptr)
        onVisibilityChange();
}

void MutedInputNotice::paint (juce::Graphics& g)
{
    auto area = getLocalBounds();
    g.setColour (juce::Colours::darkgoldenrod);
    // removeFromBottom also shrinks area, so the second fill leaves this one-pixel line uncovered.
    g.fillRect (area.removeFromBottom (1));
    g.setColour (juce::Colours::lightgoldenrodyellow);
    g.fillRect (area);
}

void MutedInputNotice::resized()
{
    auto area = getLocalBounds().reduced (5);
    settingsButton.setBounds (area.removeFromRight (70));
    notice.setBounds (area);
}

} // namespace amp_ui
