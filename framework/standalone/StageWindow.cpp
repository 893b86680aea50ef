/*
 * Holds the plug-in holder and the content that shows its processor, and offers the options menu
 * and the close button that act on them. The content refers to the processor, so both the
 * destructor and the reset stop playback, clear the content and only then let the processor go.
 * The window position is restored at the end of construction and stored at the start of
 * destruction.
 */
#include "framework/standalone/StageWindow.h"

#include "framework/standalone/StandaloneSettingsKeys.h"

namespace amp_ui
{

namespace
{
    // Serves as the default for a missing coordinate, so a settings file without a position leads
    // to the centred placement.
    constexpr int noSavedPosition = -100;

    // The numbering starts at 1 because JUCE's menu reports 0 when it is dismissed without a
    // choice.
    enum MenuItem { audioSettings = 1, saveState, loadState, resetState };
}

// The tap is declared before the holder, so it exists before the holder starts the device and is
// destroyed after it.
StageWindow::StageWindow (const juce::String& title, juce::Colour background, juce::PropertySet* settings)
    : juce::DocumentWindow (title, background, juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton),
      pluginHolder (std::make_unique<TappedPluginHolder> (settings, tap))
{
    setTitleBarButtonsRequired (juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false);

    // The qualified call puts the button on the window itself, past ResizableWindow's own
    // versions, which expect children to go into the content component.
    juce::Component::addAndMakeVisible (optionsButton);
    optionsButton.setTriggeredOnMouseDown (true);
    optionsButton.onClick = [this] { showOptionsMenu(); };

    // The content comes first because it sets the window's size, which the placement needs to keep
    // the window within the screen.
    createContent();
    placeFromSettings();
}

StageWindow::~StageWindow()
{
    if (auto* settings = pluginHolder->settings.get())
    {
        settings->setValue (StandaloneSettingsKeys::windowX, getX());
        settings->setValue (StandaloneSettingsKeys::windowY, getY());
    }

    // The content is cleared by hand because the base class would otherwise delete it only after
    // the holder and its processor were gone.
    pluginHolder->stopPlaying();
    clearContentComponent();
    pluginHolder = nullptr;
}

void StageWindow::createContent()
{
    // The content works only with an AmpPluginProcessorBase, so the plug-in the holder creates
    // must derive from it. The assertion checks this in debug builds.
    auto* processor = dynamic_cast<AmpPluginProcessorBase*> (pluginHolder->processor.get());
    jassert (processor != nullptr);

    auto& holder = *pluginHolder;
    // The callbacks keep a reference to the holder, which holds good because the content is always
    // cleared before the holder goes. onLatencyChanged is looked up at each call, so a handler
    // assigned after construction is still reached.
    setContentOwned (new StageContent ({ *processor,
                                         PresetLibrary::standardFor (*processor),
                                         tap,
                                         holder.settings.get(),
                                         holder.getMuteInputValue(),
                                         [&holder] { holder.showAudioSettingsDialog(); },
                                         &holder.deviceManager,
                                         [this] { if (onLatencyChanged != nullptr) onLatencyChanged(); },
                                         &holder }),
                     true);
}

void StageWindow::placeFromSettings()
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    auto bounds = getBounds();

    auto* settings = pluginHolder->settings.get();
    const auto x = settings != nullptr ? settings->getIntValue (StandaloneSettingsKeys::windowX, noSavedPosition) : noSavedPosition;
    const auto y = settings != nullptr ? settings->getIntValue (StandaloneSettingsKeys::windowY, noSavedPosition) : noSavedPosition;

    if (x != noSavedPosition && y != noSavedPosition)
    {
        // Keeps the whole window on the display nearest the saved place. On a user area from 0 to
        // 1920, a window 1000 wide saved at x 1500 moves to 920. If the window is wider than the
        // area, the inner jmax makes both limits equal and the left edge stays visible.
        const auto limits = displays.getDisplayForRect (bounds.withPosition (x, y))->userArea;
        bounds.setPosition (juce::jlimit (limits.getX(), juce::jmax (limits.getX(), limits.getRight() - bounds.getWidth()), x),
                            juce::jlimit (limits.getY(), juce::jmax (limits.getY(), limits.getBottom() - bounds.getHeight()), y));
    }
    else if (const auto* display = displays.getPrimaryDisplay())
    {
        bounds.setCentre (display->userArea.getCentre());
    }

    setBounds (bounds);
}

void StageWindow::closeButtonPressed()
{
    // quit() ends the message loop without passing through systemRequestedQuit, so the state has
    // to be saved here as well.
    pluginHolder->savePluginState();
    juce::JUCEApplicationBase::quit();
}

void StageWindow::resized()
{
    juce::DocumentWindow::resized();
    optionsButton.setBounds (8, 6, 60, getTitleBarHeight() - 8);
}

bool StageWindow::keyPressed (const juce::KeyPress& key)
{
    // With no control focused the keys come to the window itself.
    if (auto* content = getContentComponent())
        return content->keyPressed (key);

    return false;
}

void StageWindow::showOptionsMenu()
{
    juce::PopupMenu menu;
    menu.addItem (audioSettings, TRANS ("Audio/MIDI Settings..."));
    menu.addSeparator();
    menu.addItem (saveState, TRANS ("Save current state..."));
    menu.addItem (loadState, TRANS ("Load a saved state..."));
    menu.addSeparator();
    menu.addItem (resetState, TRANS ("Reset to default state"));

    // The menu returns at once and answers later, so the window may be gone by then; the
    // SafePointer turns null in that case.
    menu.showMenuAsync (juce::PopupMenu::Options(), [window = juce::Component::SafePointer<StageWindow> (this)] (int result)
    {
        if (window == nullptr)
            return;

        switch (result)
        {
            case audioSettings: window->pluginHolder->showAudioSettingsDialog(); break;
            case saveState:     window->pluginHolder->askUserToSaveState(); break;
            case loadState:     window->pluginHolder->askUserToLoadStateFile(); break;
            case resetState:    window->resetToDefaultState(); break;
            default:            break;
        }
    });
}

void StageWindow::resetToDefaultState()
{
    pluginHolder->stopPlaying();
    clearContentComponent();
    pluginHolder->deletePlugin();

    // The stored copy goes too, so the discarded state cannot be loaded from the settings again.
    if (auto* settings = pluginHolder->settings.get())
        settings->removeValue (StandaloneSettingsKeys::filterState);

    pluginHolder->createPlugin();
    createContent();
    pluginHolder->startPlaying();

    // The new processor starts at its default oversampling.
    if (onLatencyChanged != nullptr)
        onLatencyChanged();
}

} // namespace amp_ui
