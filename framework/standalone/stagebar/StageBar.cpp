/*
 * Turns clicks into calls on the history, compare and MIDI objects and reads their state back. A
 * click does not restyle a button itself: those objects report through onChange, and
 * refreshButtons() then rereads all of them. Levels have no such signal, so a timer polls the tap
 * for the two meters. The bar holds these objects by reference, so they must outlive it.
 */
#include "framework/standalone/stagebar/StageBar.h"

#include "framework/editor/AmpFonts.h"
#include "framework/standalone/stagebar/StagePalette.h"

namespace amp_ui
{

namespace
{
    constexpr int meterIntervalMs = 33;
    constexpr int midiHintMs = 5000;
    constexpr int buttonHeight = 24;
    constexpr int groupGap = 12;
    constexpr int buttonGap = 4;

    juce::String controlName (const juce::RangedAudioParameter& parameter) { return parameter.getName (64); }
}

StageBar::StageBar (PresetSession& presets, ControlHistory& controlHistory, ABCompare& abCompare, MidiControl& midiControl, LiveAudioTap& liveTap,
                    InputSelection* inputSelection)
    : history (controlHistory), compare (abCompare), midi (midiControl), tap (liveTap), presetSelector (presets),
      inputButton (inputSelection)
{
    addAndMakeVisible (presetSelector);

    undoButton.setTooltip ("Undo the last control change (Ctrl+Z)");
    redoButton.setTooltip ("Redo (Ctrl+Shift+Z)");
    undoButton.onClick = [this] { history.undo(); };
    redoButton.onClick = [this] { history.redo(); };

    aButton.setTooltip ("Setting A");
    bButton.setTooltip ("Setting B: the first time, a copy of A");
    copyButton.setTooltip ("Copy the present setting to the other one");
    aButton.onClick = [this] { compare.choose (ABCompare::a); };
    bButton.onClick = [this] { compare.choose (ABCompare::b); };
    copyButton.onClick = [this] { compare.copyToOther(); };

    learnButton.onClick = [this] { toggleLearning(); };
    midiMenuButton.setButtonText (juce::String::fromUTF8 ("\xe2\x96\xbe"));
    midiMenuButton.setTooltip ("Learned MIDI controllers");
    midiMenuButton.onClick = [this] { showMidiMenu(); };

    tunerButton.setTooltip ("Tuner (mutes the output while open)");
    tunerButton.onClick = [this] { if (onTunerClicked != nullptr) onTunerClicked(); };

    // Without keyboard focus, a clicked button does not take later key presses, so Space or Return
    // cannot trigger it again by accident.
    for (auto* button : { &undoButton, &redoButton, &aButton, &bButton, &copyButton, &learnButton, &midiMenuButton, &tunerButton })
    {
        button->setWantsKeyboardFocus (false);
        addAndMakeVisible (button);
    }

    // Added without being made visible, unlike its neighbours; resized() keeps its 56 pixels free
    // either way.
    addChildComponent (inputButton);
    addAndMakeVisible (inputMeter);
    addAndMakeVisible (outputMeter);

    // The destructor must clear each slot filled here, since the lambdas capture this bar.
    history.onChange = [this] { refreshButtons(); };
    compare.onChange = [this] { refreshButtons(); };
    midi.onChange = [this] { refreshButtons(); };
    refreshButtons();

    // Set before the timer starts, or the first callback would measure its elapsed time from zero
    // and hand the meters a huge step.
    lastMeterUpdate = juce::Time::getMillisecondCounterHiRes();
    startTimer (meterIntervalMs);
}

StageBar::~StageBar()
{
    stopTimer();
    history.onChange = nullptr;
    compare.onChange = nullptr;
    midi.onChange = nullptr;
}

void StageBar::setTunerShown (bool isShown)
{
    // No notification is sent, because a click notification would run onClick and toggle the tuner
    // again.
    tunerButton.setToggleState (isShown, juce::dontSendNotification);
}

void StageBar::toggleLearning()
{
    // Stopping is tested first, so learning can be ended even when no MIDI input is enabled any
    // more.
    if (midi.isLearning())
        midi.stopLearning();
    else if (hasMidiInput == nullptr || hasMidiInput())
        midi.startLearning();
    else
        showMidiHint();
}

void StageBar::showMidiHint()
{
    // The bubble goes into the parent because the bar would clip it to its own 60 pixels of
    // height.
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;

    // Assigning a new bubble deletes the previous one, which also takes it out of the parent, so
    // repeated clicks do not pile up hints.
    midiHint = std::make_unique<juce::BubbleMessageComponent>();
    parent->addChildComponent (*midiHint);

    juce::AttributedString text;
    text.append (noMidiInputHint, AmpFonts::make (14.0f, juce::Font::bold), StagePalette::brightText);
    midiHint->setColour (juce::BubbleComponent::backgroundColourId, StagePalette::panel);
    midiHint->setColour (juce::BubbleComponent::outlineColourId, StagePalette::warm);
    // The last two arguments let a mouse click dismiss the bubble and stop it deleting itself;
    // midiHint owns it, so self-deletion would free it twice.
    midiHint->showAt (&learnButton, text, midiHintMs, true, false);
}

void StageBar::refreshButtons()
{
    undoButton.setEnabled (history.canUndo());
    redoButton.setEnabled (history.canRedo());
    aButton.setToggleState (compare.getActive() == ABCompare::a, juce::dontSendNotification);
    bButton.setToggleState (compare.getActive() == ABCompare::b, juce::dontSendNotification);
    // The label gives the direction of the copy: with A active it reads A>B, with B active B>A.
    copyButton.setButtonText (compare.getActive() == ABCompare::a ? "A>B" : "B>A");

    learnButton.setToggleState (midi.isLearning(), juce::dontSendNotification);
    // Learning has two stages: until a target is chosen the button asks for a control, then it
    // names the one waiting for a controller.
    if (! midi.isLearning())
        learnButton.setButtonText ("MIDI LEARN");
    else if (auto* target = midi.getLearnTarget())
        learnButton.setButtonText ("CC: " + controlName (*target).toUpperCase());
    else
        learnButton.setButtonText ("MOVE A CONTROL");

    learnButton.setTooltip (midi.getLearnTarget() != nullptr
                                ? "Send a controller from your MIDI device to move " + controlName (*midi.getLearnTarget())
                                : "MIDI learn: click, move a control, then send a controller from your MIDI device");
}

void StageBar::timerCallback()
{
    // The meters get the measured time, not the nominal 33 ms, because timer callbacks can come
    // late: from 1000 to 1040 ms gives 0.04 seconds.
    const auto now = juce::Time::getMillisecondCounterHiRes();
    const auto elapsedSeconds = (now - lastMeterUpdate) / 1000.0;
    lastMeterUpdate = now;

    inputButton.refresh();
    inputMeter.update (tap.inputPeak.take(), elapsedSeconds);
    outputMeter.update (tap.outputPeak.take(), elapsedSeconds);
}

void StageBar::showMidiMenu()
{
    juce::PopupMenu menu;
    menu.addItem (midi.isLearning() ? "Stop learning" : "Learn: move a control, then send a controller",
                  [this] { toggleLearning(); });
    menu.addSeparator();
    menu.addSectionHeader ("Learned controllers");

    const auto& bindings = midi.getBindings().all();
    if (bindings.empty())
        menu.addItem ("None yet", false, false, nullptr);

    for (const auto& binding : bindings)
    {
        // A binding can name a parameter that is not found here. It is then listed by its ID and
        // can still be forgotten.
        auto* parameter = midi.parameterFor (binding);
        const auto target = parameter != nullptr ? controlName (*parameter) : binding.parameterID + " (not here)";
        // The binding is captured by value: the menu is asynchronous, so its action runs after
        // this function has returned, when the list may have changed.
        menu.addItem ("Forget CC " + juce::String (binding.controller) + ", channel " + juce::String (binding.channel) + ": " + target,
                      [this, binding] { midi.forget (binding); });
    }

    menu.addSeparator();
    menu.addItem ("Forget all learned controllers", ! bindings.empty(), false, [this] { midi.forgetAll(); });
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&midiMenuButton));
}

void StageBar::paint (juce::Graphics& g)
{
    g.fillAll (StagePalette::bar);
    g.setColour (StagePalette::border);
    g.fillRect (getLocalBounds().removeFromBottom (1));
}

void StageBar::resized()
{
    // A 24 pixel row centred in the bar's height of 60 starts at y = 18, with 8 pixels free at
    // each side.
    auto row = getLocalBounds().reduced (8, 0).withSizeKeepingCentre (getWidth() - 16, buttonHeight);

    // Each call cuts its width and gap off the left of row, so the order of the calls is the order
    // on screen.
    const auto place = [&row] (juce::Component& component, int width, int gapAfter)
    {
        component.setBounds (row.removeFromLeft (width));
        row.removeFromLeft (gapAfter);
    };

    // Widths and gaps down to the input button add up to 782, so with the 8 pixel margin the
    // meters start at x = 790. In a bar 940 wide they get 142 pixels, and any change of width here
    // moves them.
    place (presetSelector, 250, groupGap);
    place (undoButton, 46, buttonGap);
    place (redoButton, 46, groupGap);
    place (aButton, 28, buttonGap);
    place (bButton, 28, buttonGap);
    place (copyButton, 40, groupGap);
    place (learnButton, 120, buttonGap);
    place (midiMenuButton, 20, groupGap);
    place (tunerButton, 60, groupGap);
    place (inputButton, 56, groupGap);

    // The input's meter carries the scale that both share, under its bar.
    auto meters = getLocalBounds().withLeft (row.getX()).reduced (0, 2).withTrimmedRight (8);
    outputMeter.setBounds (meters.removeFromBottom (LevelMeter::barHeight));
    inputMeter.setBounds (meters.removeFromTop (LevelMeter::barHeight + LevelMeter::scaleHeight));
}

} // namespace amp_ui
