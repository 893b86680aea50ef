#pragma once

#include "framework/editor/AmpKnobSpec.h"
#include "framework/editor/AmpLookAndFeel.h"
#include "framework/editor/AmpTheme.h"
#include "framework/editor/ImpulseFolderMemory.h"
#include "framework/dsp/DualIRLoader.h"
#include "framework/processor/AmpPluginProcessorBase.h"
#include "framework/processor/CabinetSource.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace amp_ui
{

/** The 940 x 560 face every product's editor shows, drawn at any zoom by its parent's transform:
    a header with title, sag meter and oversampling selectors, an amplifier panel with the
    product's own controls, five shared knobs and the two-slot cabinet panel. Every control is
    bound to the processor's parameter tree.

    While a slot keeps a user file, its stock-cabinet box selects nothing and reads "User file",
    so that choosing any stock cabinet, the one selected before included, loads it. A WAV file
    dropped on a slot's half of the cabinet panel loads as the chooser's would. */
class AmpEditorPanel : public juce::Component,
                       public juce::FileDragAndDropTarget,
                       private juce::Timer
{
public:
    /** The chooser's folder is remembered in the editor settings file given. */
    AmpEditorPanel (AmpPluginProcessorBase& processorToEdit, const juce::String& productTitle, const juce::String& productSubtitle,
                    const AmpTheme& productTheme, const std::vector<AmpKnobSpec>& knobs, const juce::File& settingsFile);
    ~AmpEditorPanel() override;

    static constexpr int naturalWidth = 940;
    static constexpr int naturalHeight = 560;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    /** What the WAV chooser does with its result: only an existing file that is not a folder
        reaches the loader, and its folder is where the chooser opens next. Public so that it can
        be driven without a dialog. */
    void handleChosenFile (amp_dsp::DualIRLoader::Slot slot, const juce::File& file);

    /** Called after a user file (chosen or dropped) was asked for, with what the slot played before. */
    std::function<void (amp_dsp::DualIRLoader::Slot, const CabinetSource& before)> onUserFileLoaded;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** The cabinet slot whose half of the cabinet panel holds this point, if any. */
    static std::optional<amp_dsp::DualIRLoader::Slot> slotAt (juce::Point<int> position);

    /** Where the WAV chooser opens: the folder of the last impulse response chosen, if any. */
    juce::File chooserStartFolder() const;

private:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    // Each record declares its attachment last, so it goes before the controls it drives.
    struct KnobControl
    {
        juce::Slider slider;
        juce::Label caption;
        std::unique_ptr<SliderAttachment> attachment;
    };

    struct ChoiceControl
    {
        juce::ComboBox box;
        juce::Label caption;
        std::unique_ptr<ComboBoxAttachment> attachment;
    };

    struct ToggleControl
    {
        juce::TextButton button;
        std::unique_ptr<ButtonAttachment> attachment;
    };

    void addKnob (std::vector<std::unique_ptr<KnobControl>>& list, const juce::String& parameterID,
                  const juce::String& label, juce::Colour textColour);
    static void styleSectionLabel (juce::Label& label);
    static void styleIrNameLabel (juce::Label& label);
    void browseForWav (amp_dsp::DualIRLoader::Slot slot);
    int stockChoice (const char* parameterID) const;
    void showStockChoice (juce::ComboBox& box, amp_dsp::DualIRLoader::Slot slot, const char* parameterID);
    void stockChoiceChanged (amp_dsp::DualIRLoader::Slot slot, const char* parameterID);

    AmpPluginProcessorBase& processor;
    const juce::String title;
    const juce::String subtitle;
    const AmpTheme theme;
    AmpLookAndFeel lookAndFeel;

    juce::Label oversamplingLabel;
    juce::ComboBox oversamplingFactorBox;
    juce::ComboBox oversamplingModeBox;
    std::unique_ptr<ComboBoxAttachment> oversamplingFactorAttachment;
    std::unique_ptr<ComboBoxAttachment> oversamplingModeAttachment;

    std::vector<std::unique_ptr<KnobControl>> productKnobs;
    std::vector<std::unique_ptr<ToggleControl>> productToggles;
    std::vector<std::unique_ptr<ChoiceControl>> productChoices;
    std::vector<std::unique_ptr<KnobControl>> sharedKnobs;

    juce::ComboBox stockCabBoxA;
    juce::ComboBox stockCabBoxB;
    juce::TextButton loadIrButtonA;
    juce::TextButton loadIrButtonB;
    juce::Label irNameLabelA;
    juce::Label irNameLabelB;
    juce::Label blendLabel;
    juce::Slider blendSlider;
    juce::TextButton cabBypassButton;
    juce::TextButton phaseInvertButton;
    std::unique_ptr<ComboBoxAttachment> stockCabAttachmentA;
    std::unique_ptr<ComboBoxAttachment> stockCabAttachmentB;
    std::unique_ptr<SliderAttachment> blendAttachment;
    std::unique_ptr<ButtonAttachment> cabBypassAttachment;
    std::unique_ptr<ButtonAttachment> phaseInvertAttachment;
    int lastStockChoice[2] {};  // each stock parameter's value when its box last changed

    std::unique_ptr<juce::FileChooser> fileChooser;
    const ImpulseFolderMemory folderMemory;

    /** The meter value the screen shows, from the last paint that covered the whole meter; NaN
        before that. The timer repaints the meter only when the value has moved from it. */
    float meterOnScreen = std::numeric_limits<float>::quiet_NaN();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmpEditorPanel)
};

} // namespace amp_ui
