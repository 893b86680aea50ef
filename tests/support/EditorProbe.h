#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace test_support
{

/** Finds an editor's controls the way a user sees them: by caption or text, and by z-order
    (a knob's slider comes just before its caption, a choice box just after its caption).
    Each finder gives null when there is no such control. */
class EditorProbe
{
public:
    explicit EditorProbe (juce::Component& editorToProbe) : editor (editorToProbe) {}

    template <typename Control>
    Control* at (int index) const { return dynamic_cast<Control*> (editor.getChildComponent (index)); }

    int indexOfLabel (const juce::String& text) const
    {
        for (int i = 0; i < editor.getNumChildComponents(); ++i)
            if (auto* label = at<juce::Label> (i); label != nullptr && label->getText() == text)
                return i;
        return -1;
    }

    juce::Label* label (const juce::String& text) const { return at<juce::Label> (indexOfLabel (text)); }

    juce::Slider* knob (const juce::String& caption) const
    {
        const auto index = indexOfLabel (caption);
        return index > 0 ? at<juce::Slider> (index - 1) : nullptr;
    }

    juce::ComboBox* choice (const juce::String& caption) const
    {
        const auto index = indexOfLabel (caption);
        return index >= 0 ? at<juce::ComboBox> (index + 1) : nullptr;
    }

    juce::TextButton* button (const juce::String& text) const
    {
        for (auto* button : all<juce::TextButton>())
            if (button->getButtonText() == text)
                return button;
        return nullptr;
    }

    /** Every child of one type, in z-order. */
    template <typename Control>
    std::vector<Control*> all() const
    {
        std::vector<Control*> found;
        for (auto* child : editor.getChildren())
            if (auto* control = dynamic_cast<Control*> (child))
                found.push_back (control);
        return found;
    }

    juce::Image render() const { return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f); }

private:
    juce::Component& editor;
};

} // namespace test_support
