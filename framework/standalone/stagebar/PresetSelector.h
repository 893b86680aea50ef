#pragma once

#include "framework/standalone/stagebar/PresetSession.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace amp_ui
{

/** The stage bar's preset section: previous, the current preset's name with its modified
    marker (a click opens the preset menu: factory presets, then the user's, then save, save as,
    rename and delete), next, and save (save as for a factory preset). */
class PresetSelector : public juce::Component
{
public:
    explicit PresetSelector (PresetSession& session);
    ~PresetSelector() override;

    /** What the name box shows: the name, or "No preset". */
    juce::String getShownName() const;
    bool showsModifiedMarker() const noexcept { return session.isModified(); }

    void resized() override;

private:
    class NameBox;

    void refresh();
    void showMenu();
    void saveOrSaveAs();
    void askForNewName();
    void askForName (const juce::String& title, const juce::String& initialName, const juce::String& confirmText,
                     std::function<juce::Result (const juce::String&)> action);
    void confirmDelete();
    void report (const juce::Result& result);

    PresetSession& session;
    juce::TextButton previousButton { "<" }, nextButton { ">" }, saveButton { "SAVE" };
    std::unique_ptr<NameBox> nameBox;
    std::unique_ptr<juce::AlertWindow> nameDialog;
};

} // namespace amp_ui
