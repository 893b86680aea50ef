/*
 * Shows the session's current preset and turns clicks into calls on the session. The selector
 * keeps no copy of the preset state: the name box reads the session whenever it paints, and the
 * session's onChange leads to refresh, which repaints it. Operations that can fail return a
 * juce::Result, which report shows as a message if it is a failure. Names and the confirmation of
 * a delete are asked for in asynchronous dialogs, so those operations run in a callback after the
 * method that opened the dialog has returned.
 */
#include "framework/standalone/stagebar/PresetSelector.h"

#include "framework/editor/AmpFonts.h"
#include "framework/standalone/stagebar/StagePalette.h"

namespace amp_ui
{

namespace
{
    constexpr int arrowWidth = 22;
    constexpr int saveWidth = 46;
    constexpr int gap = 2;
}

/** The name of the current preset in a box like the editor's choice boxes; a click opens the menu. */
class PresetSelector::NameBox : public juce::Button
{
public:
    explicit NameBox (PresetSelector& selectorToShow) : juce::Button ("preset"), selector (selectorToShow) {}

    void paintButton (juce::Graphics& g, bool isHighlighted, bool) override
    {
        const auto area = getLocalBounds().toFloat().reduced (0.5f);
        auto background = findColour (juce::ComboBox::backgroundColourId);
        g.setColour (isHighlighted ? background.brighter (0.08f) : background);
        g.fillRoundedRectangle (area, 3.0f);
        g.setColour (findColour (juce::ComboBox::outlineColourId));
        g.drawRoundedRectangle (area, 3.0f, 1.0f);

        // The arrow and then the marker take their space from the right, and the name gets what
        // remains. A long name is therefore cut off with an ellipsis instead of running under
        // them.
        auto textArea = getLocalBounds().reduced (8, 0);
        const auto arrow = textArea.removeFromRight (12).toFloat();
        juce::Path triangle;
        triangle.addTriangle (arrow.getX(), arrow.getCentreY() - 2.0f, arrow.getRight(), arrow.getCentreY() - 2.0f,
                              arrow.getCentreX(), arrow.getCentreY() + 3.0f);
        g.setColour (findColour (juce::ComboBox::textColourId).withAlpha (0.8f));
        g.fillPath (triangle);

        const auto hasPreset = selector.session.getCurrent().has_value();
        const auto font = AmpFonts::make (14.0f, hasPreset ? juce::Font::bold : juce::Font::plain);
        g.setFont (font);

        // The marker's space is taken just while the controls differ, so an unchanged preset has
        // 14 more pixels for its name.
        if (selector.showsModifiedMarker())
        {
            const auto marker = textArea.removeFromRight (14);
            g.setColour (findColour (juce::TextButton::buttonOnColourId).brighter (0.2f));
            g.drawText ("*", marker, juce::Justification::centredRight, false);
        }

        g.setColour (hasPreset ? findColour (juce::ComboBox::textColourId) : StagePalette::dimText);
        g.drawText (selector.getShownName(), textArea, juce::Justification::centredLeft, true);
    }

private:
    PresetSelector& selector;
};

PresetSelector::PresetSelector (PresetSession& presetSession)
    : session (presetSession),
      nameBox (std::make_unique<NameBox> (*this))
{
    previousButton.setTooltip ("Previous preset");
    nextButton.setTooltip ("Next preset");
    saveButton.setTooltip ("Save the controls into this preset (a factory preset is saved under a new name)");
    nameBox->setTooltip ("Presets: factory, then yours; * marks changed controls");

    // The arrows need no refresh of their own: a successful step reaches the name box through the
    // session's onChange, and a failed one changes nothing that it shows.
    previousButton.onClick = [this] { report (session.step (-1)); };
    nextButton.onClick = [this] { report (session.step (+1)); };
    saveButton.onClick = [this] { saveOrSaveAs(); };
    nameBox->onClick = [this] { showMenu(); };

    for (auto* component : std::initializer_list<juce::Button*> { &previousButton, nameBox.get(), &nextButton, &saveButton })
    {
        component->setWantsKeyboardFocus (false);
        addAndMakeVisible (component);
    }

    // The session has a single onChange, so a second selector on the same session would take it
    // over from this one.
    session.onChange = [this] { refresh(); };
}

PresetSelector::~PresetSelector()
{
    // The callback holds a plain this, and the session is not owned here, so it must be cleared
    // before the selector goes.
    session.onChange = nullptr;
}

juce::String PresetSelector::getShownName() const
{
    return session.getCurrent().has_value() ? session.getCurrent()->name : juce::String ("No preset");
}

void PresetSelector::refresh()
{
    // The tooltip is a stored string and must be rebuilt, whereas the name and marker are read
    // again by the repaint.
    nameBox->setTooltip (session.getCurrent().has_value()
                             ? session.getCurrent()->name + (session.isModified() ? " (controls changed since it was chosen or saved)" : "")
                             : juce::String ("Presets: factory, then yours"));
    nameBox->repaint();
}

void PresetSelector::resized()
{
    // Both ends are cut off first and the name box takes the rest. At a width of 300 that is 300 -
    // 22 - 2 for the left side, then - 46 - 4 - 22 - 2 for the right, which leaves 202.
    auto area = getLocalBounds();
    previousButton.setBounds (area.removeFromLeft (arrowWidth));
    area.removeFromLeft (gap);
    saveButton.setBounds (area.removeFromRight (saveWidth));
    area.removeFromRight (gap * 2);
    nextButton.setBounds (area.removeFromRight (arrowWidth));
    area.removeFromRight (gap);
    nameBox->setBounds (area);
}

void PresetSelector::showMenu()
{
    const auto& presets = session.getPresets();
    const auto& current = session.getCurrent();
    const auto isCurrentUserPreset = current.has_value() && ! current->isFactory();

    juce::PopupMenu menu;
    menu.addSectionHeader ("Factory presets");
    // The loop ends at the first user preset, so it relies on the factory presets leading the
    // list; one placed later would appear in neither section. The index i counts within the whole
    // list, as choose expects.
    for (size_t i = 0; i < presets.size() && presets[i].isFactory(); ++i)
        menu.addItem (presets[i].name, true, current == presets[i], [this, i] { report (session.choose ((int) i)); });

    menu.addSectionHeader ("Your presets");
    auto userPresets = 0;
    // This loop also starts at 0 and skips the factory presets, so that i is again an index into
    // the whole list and not into the user's part of it.
    for (size_t i = 0; i < presets.size(); ++i)
    {
        const auto& preset = presets[i];
        if (preset.isFactory())
            continue;

        ++userPresets;
        // An unreadable preset stays in the menu, disabled and with its problem, so that the user
        // can see why it cannot be chosen. The session's step passes over such presets too.
        if (preset.isReadable())
            menu.addItem (preset.name, true, current == preset, [this, i] { report (session.choose ((int) i)); });
        else
            menu.addItem (preset.name + " (unreadable: " + preset.problem + ")", false, false, nullptr);
    }
    if (userPresets == 0)
        menu.addItem ("None yet: \"Save As...\" keeps the controls as one", false, false, nullptr);

    menu.addSeparator();
    // Save, Rename and Delete share one condition, the same one the session checks before it
    // carries them out.
    menu.addItem ("Save", isCurrentUserPreset, false, [this] { report (session.save()); });
    menu.addItem ("Save As...", [this] { askForNewName(); });
    menu.addItem ("Rename...", isCurrentUserPreset, false, [this]
    {
        // The current preset is read here without a check, which relies on the item being disabled
        // when there is none.
        askForName ("Rename preset", session.getCurrent()->name, "Rename",
                    [this] (const juce::String& name) { return session.renameCurrent (name); });
    });
    menu.addItem ("Delete...", isCurrentUserPreset, false, [this] { confirmDelete(); });
    menu.addSeparator();
    menu.addItem ("Read the presets folder again", [this] { session.refresh(); });
    menu.addItem ("Show the presets folder", [this]
    {
        // The folder is created first, so that there is something to show before any preset has
        // been saved.
        session.getUserFolder().createDirectory();
        session.getUserFolder().revealToUser();
    });

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (nameBox.get()));
}

void PresetSelector::saveOrSaveAs()
{
    const auto& current = session.getCurrent();
    // Without a current user preset, save would just return a failure, so the button asks for a
    // new name instead.
    if (current.has_value() && ! current->isFactory())
    {
        report (session.save());
        return;
    }

    askForNewName();
}

void PresetSelector::askForNewName()
{
    const auto& current = session.getCurrent();
    // The suggestion is the current name with a 2 added: "Lead" gives "Lead 2", and "Lead 2" gives
    // "Lead 2 2". Without a current preset the field starts empty.
    askForName ("Save preset as", current.has_value() ? current->name + " 2" : juce::String(), "Save",
                [this] (const juce::String& name) { return session.saveAs (name); });
}

// Returns as soon as the dialog is open; the action runs later, and just for the confirm button.
// Its result goes to report, so a refused name ends in a message and the dialog is not opened
// again.
void PresetSelector::askForName (const juce::String& title, const juce::String& initialName, const juce::String& confirmText,
                                 std::function<juce::Result (const juce::String&)> action)
{
    // The selector owns the dialog, so it also goes when the selector does. Opening another
    // replaces the one before.
    nameDialog = std::make_unique<juce::AlertWindow> (title, "Name:", juce::MessageBoxIconType::NoIcon, getTopLevelComponent());
    nameDialog->addTextEditor ("name", initialName);
    nameDialog->addButton (confirmText, 1, juce::KeyPress (juce::KeyPress::returnKey));
    nameDialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The callback can arrive after the selector has been destroyed, so it holds a SafePointer and
    // gives up when that is null.
    nameDialog->enterModalState (true, juce::ModalCallbackFunction::create (
        [safe = juce::Component::SafePointer<PresetSelector> (this), action = std::move (action)] (int button)
        {
            if (safe == nullptr || safe->nameDialog == nullptr)
                return;

            // The order matters: the text is read while the dialog still exists, and the dialog is
            // closed before the action runs, so that an error message does not open on top of it.
            const auto name = safe->nameDialog->getTextEditorContents ("name");
            safe->nameDialog.reset();
            if (button == 1)
                safe->report (action (name));
        }));
}

void PresetSelector::confirmDelete()
{
    // There must be a current preset when this is called. Its name is copied for the question,
    // while the delete itself applies to the preset that is current when the answer comes, which
    // removeCurrent checks again.
    const auto name = session.getCurrent()->name;
    juce::AlertWindow::showAsync (juce::MessageBoxOptions::makeOptionsOkCancel (juce::MessageBoxIconType::QuestionIcon, "Delete preset",
                                                                               "Delete the preset \"" + name + "\"? Its file goes; this cannot be undone.",
                                                                               "Delete", "Cancel", getTopLevelComponent()),
                                  [safe = juce::Component::SafePointer<PresetSelector> (this)] (int button)
                                  {
                                      if (safe != nullptr && button == 1)
                                          safe->report (safe->session.removeCurrent());
                                  });
}

void PresetSelector::report (const juce::Result& result)
{
    if (result.wasOk())
        return;

    // Error texts are expected to start in lower case and have no full stop, as the session's do:
    // "no preset is chosen" is shown as "No preset is chosen."
    const auto message = result.getErrorMessage();
    juce::AlertWindow::showAsync (juce::MessageBoxOptions::makeOptionsOk (juce::MessageBoxIconType::WarningIcon, "Preset",
                                                                         message.substring (0, 1).toUpperCase() + message.substring (1) + ".", {},
                                                                         getTopLevelComponent()),
                                  nullptr);
}

} // namespace amp_ui
