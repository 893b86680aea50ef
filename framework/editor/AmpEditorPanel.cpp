/*
 * Builds the amplifier's control face, lays it out for its natural size and paints the panels
 * behind the controls. The constructor ties the controls to the processor's parameters through
 * attachments, which then carry values both ways. A timer polls what has no attachment: the
 * impulse response status, the "User file" state of the stock boxes and the sag meter. Files from
 * the dialog and from a drop meet in handleChosenFile, which loads them into slot A or B. The
 * stock boxes need care, since a slot can hold a user file while its parameter still names a stock
 * cabinet.
 */
#include "framework/editor/AmpEditorPanel.h"

#include "framework/editor/AmpFonts.h"
#include "framework/editor/IrStatusText.h"
#include "framework/processor/ParameterIDs.h"

#include <functional>

namespace amp_ui
{

namespace
{
    constexpr int timerIntervalMs = 50;

    // Sag that fills the meter, in decibels.
    constexpr float meterFullScaleDb = 4.5f;

    const juce::Colour sectionTextColour { 0xff9aa5b1 };
    const juce::Colour sharedKnobTextColour { 0xffffffff };

    juce::Rectangle<float> floatRect (float x, float y, float w, float h) { return { x, y, w, h }; }

    /** What the timer repaints for the meter: its bar and the foot of its caption. */
    const juce::Rectangle<int> meterArea { 500, 20, 140, 26 };

    /** Where the cabinet panel is drawn; a dropped file goes to the slot of the half it lands on. */
    const juce::Rectangle<int> cabinetPanelArea { 16, 416, AmpEditorPanel::naturalWidth - 32, 130 };
}

AmpEditorPanel::AmpEditorPanel (AmpPluginProcessorBase& processorToEdit, const juce::String& productTitle,
                                const juce::String& productSubtitle, const AmpTheme& productTheme,
                                const std::vector<AmpKnobSpec>& knobs, const juce::File& settingsFile)
    : processor (processorToEdit),
      title (productTitle),
      subtitle (productSubtitle),
      theme (productTheme),
      lookAndFeel (productTheme),
      folderMemory (settingsFile)
{
    auto& state = processor.apvts;

    setLookAndFeel (&lookAndFeel);

    oversamplingLabel.setText ("OVERSAMPLING", juce::dontSendNotification);
    styleSectionLabel (oversamplingLabel);
    addAndMakeVisible (oversamplingLabel);

    // Items go in before the attachment is built, because the attachment selects the parameter's
    // current choice at once and an empty box has nothing to select.
    oversamplingFactorBox.addItemList ({ "2x", "4x", "8x" }, 1);
    addAndMakeVisible (oversamplingFactorBox);
    oversamplingFactorAttachment = std::make_unique<ComboBoxAttachment> (state, ParameterIDs::osFactor, oversamplingFactorBox);

    oversamplingModeBox.addItemList ({ "IIR (Min-Phase)", "Linear Phase" }, 1);
    addAndMakeVisible (oversamplingModeBox);
    oversamplingModeAttachment = std::make_unique<ComboBoxAttachment> (state, ParameterIDs::osMode, oversamplingModeBox);

    for (const auto& spec : knobs)
    {
        if (spec.isToggle)
        {
            // The control sits on the heap because its attachment refers to the button: the vector
            // may move its pointers as it grows, while the button stays where it is.
            auto control = std::make_unique<ToggleControl>();
            control->button.setButtonText (spec.label);
            control->button.setClickingTogglesState (true);
            addAndMakeVisible (control->button);
            control->attachment = std::make_unique<ButtonAttachment> (state, spec.parameterID, control->button);
            productToggles.push_back (std::move (control));
        }
        else if (spec.isChoice)
        {
            auto control = std::make_unique<ChoiceControl>();
            control->caption.setText (spec.label, juce::dontSendNotification);
            control->caption.setJustificationType (juce::Justification::centred);
            control->caption.setColour (juce::Label::textColourId, theme.controlText);
            control->caption.setFont (AmpFonts::make (11.5f, juce::Font::bold));
            addAndMakeVisible (control->caption);

            // The names come from the parameter itself, so the box's order matches the choice
            // indices; a parameter of another type leaves the box empty.
            if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (spec.parameterID)))
                control->box.addItemList (choice->choices, 1);
            addAndMakeVisible (control->box);
            control->attachment = std::make_unique<ComboBoxAttachment> (state, spec.parameterID, control->box);
            productChoices.push_back (std::move (control));
        }
        else
        {
            addKnob (productKnobs, spec.parameterID, spec.label, theme.controlText);
        }
    }

    addKnob (sharedKnobs, ParameterIDs::inputGain, "INPUT", sharedKnobTextColour);
    addKnob (sharedKnobs, ParameterIDs::gateThreshold, "GATE", sharedKnobTextColour);
    addKnob (sharedKnobs, ParameterIDs::postHpf, "POST HPF", sharedKnobTextColour);
    addKnob (sharedKnobs, ParameterIDs::postLpf, "POST LPF", sharedKnobTextColour);
    addKnob (sharedKnobs, ParameterIDs::outputLevel, "OUTPUT", sharedKnobTextColour);

    cabBypassButton.setButtonText ("CAB BYPASS");
    cabBypassButton.setClickingTogglesState (true);
    addAndMakeVisible (cabBypassButton);
    cabBypassAttachment = std::make_unique<ButtonAttachment> (state, ParameterIDs::cabBypass, cabBypassButton);

    phaseInvertButton.setButtonText ("PHASE INV B");
    phaseInvertButton.setClickingTogglesState (true);
    addAndMakeVisible (phaseInvertButton);
    phaseInvertAttachment = std::make_unique<ButtonAttachment> (state, ParameterIDs::irPhaseInvert, phaseInvertButton);

    // Item IDs are the parameter's choice index + 1, as the attachments expect.
    stockCabBoxA.addItemList (AmpPluginProcessorBase::stockCabinetChoices(), 1);
    stockCabBoxA.setTextWhenNothingSelected ("User file");
    addAndMakeVisible (stockCabBoxA);
    stockCabAttachmentA = std::make_unique<ComboBoxAttachment> (state, ParameterIDs::irAStock, stockCabBoxA);
    // Set after the attachment, whose first selection would otherwise run stockChoiceChanged
    // before lastStockChoice is filled in below.
    stockCabBoxA.onChange = [this] { stockChoiceChanged (amp_dsp::DualIRLoader::A, ParameterIDs::irAStock); };

    stockCabBoxB.addItemList (AmpPluginProcessorBase::stockCabinetChoices(), 1);
    stockCabBoxB.setTextWhenNothingSelected ("User file");
    addAndMakeVisible (stockCabBoxB);
    stockCabAttachmentB = std::make_unique<ComboBoxAttachment> (state, ParameterIDs::irBStock, stockCabBoxB);
    stockCabBoxB.onChange = [this] { stockChoiceChanged (amp_dsp::DualIRLoader::B, ParameterIDs::irBStock); };

    // Seeds the comparison in stockChoiceChanged with the parameters' present values, so that the
    // first change can be told from a repeated pick.
    for (const auto slot : { amp_dsp::DualIRLoader::A, amp_dsp::DualIRLoader::B })
        lastStockChoice[slot] = stockChoice (slot == amp_dsp::DualIRLoader::B ? ParameterIDs::irBStock : ParameterIDs::irAStock);

    loadIrButtonA.setButtonText ("Load IR A WAV...");
    loadIrButtonA.onClick = [this] { browseForWav (amp_dsp::DualIRLoader::A); };
    addAndMakeVisible (loadIrButtonA);

    loadIrButtonB.setButtonText ("Load IR B WAV...");
    loadIrButtonB.onClick = [this] { browseForWav (amp_dsp::DualIRLoader::B); };
    addAndMakeVisible (loadIrButtonB);

    styleIrNameLabel (irNameLabelA);
    styleIrNameLabel (irNameLabelB);
    addAndMakeVisible (irNameLabelA);
    addAndMakeVisible (irNameLabelB);

    blendLabel.setText ("IR BLEND (A <-> B)", juce::dontSendNotification);
    styleSectionLabel (blendLabel);
    blendLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (blendLabel);

    addAndMakeVisible (blendSlider);  // before styling, as for the knobs
    blendSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    blendSlider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 64, 18);
    if (state.getParameter (ParameterIDs::irBlend) != nullptr)
        blendAttachment = std::make_unique<SliderAttachment> (state, ParameterIDs::irBlend, blendSlider);

    // Setting the size runs resized, which lays out the controls it finds in the vectors at that
    // moment, so it comes after they are filled.
    setSize (naturalWidth, naturalHeight);
    startTimer (timerIntervalMs);
}

AmpEditorPanel::~AmpEditorPanel()
{
    stopTimer();
    // The look and feel is a member, destroyed before the Component base, so the base has to let
    // go of it here.
    setLookAndFeel (nullptr);
}

void AmpEditorPanel::addKnob (std::vector<std::unique_ptr<KnobControl>>& list, const juce::String& parameterID,
                             const juce::String& label, juce::Colour textColour)
{
    auto control = std::make_unique<KnobControl>();

    // Added before styling: the slider builds its value box from the colours it can see then,
    // and only as the editor's child does it see this look and feel's transparent box outline.
    addAndMakeVisible (control->slider);
    control->slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    control->slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 68, 18);
    control->slider.setColour (juce::Slider::textBoxTextColourId, textColour);

    control->caption.setText (label, juce::dontSendNotification);
    control->caption.setJustificationType (juce::Justification::centred);
    control->caption.setColour (juce::Label::textColourId, textColour);
    control->caption.setFont (AmpFonts::make (11.5f, juce::Font::bold));
    addAndMakeVisible (control->caption);

    control->attachment = std::make_unique<SliderAttachment> (processor.apvts, parameterID, control->slider);
    list.push_back (std::move (control));
}

void AmpEditorPanel::styleSectionLabel (juce::Label& label)
{
    label.setColour (juce::Label::textColourId, sectionTextColour);
    label.setFont (AmpFonts::make (10.5f, juce::Font::bold));
}

void AmpEditorPanel::styleIrNameLabel (juce::Label& label)
{
    label.setColour (juce::Label::textColourId, juce::Colour (0xff95a3b3));
    label.setFont (AmpFonts::make (11.0f, juce::Font::plain));
}

// Positions are pixels of the unzoomed face: the editor scales the whole panel by a transform, so
// the zoom does not enter here.
void AmpEditorPanel::resized()
{
    const auto width = getWidth();

    oversamplingLabel.setBounds (650, 8, 270, 14);
    oversamplingFactorBox.setBounds (650, 24, 90, 26);
    oversamplingModeBox.setBounds (748, 24, 172, 26);

    // Amplifier panel: one column per product control, choices first, then knobs, then toggles.
    const auto columns = juce::jmax (1, (int) (productChoices.size() + productKnobs.size() + productToggles.size()));
    // A width of 940 leaves 884 for the columns: 7 controls get 126 each, the division dropping
    // the remainder. The count is at least 1, so a product without controls does not divide by
    // zero.
    const auto columnWidth = (width - 56) / columns;
    auto column = 0;

    for (auto& choice : productChoices)
    {
        const auto x = column++ * columnWidth;
        const auto cell = juce::jmax (columnWidth - 16, 0);
        // With 5 columns of 176 the cell is 160 and the box, capped at 126, starts 17 further in
        // to sit centred. In narrower columns the box shrinks with its cell.
        const auto boxWidth = juce::jmin (cell, 126);
        choice->caption.setBounds (x + 36, 100, cell, 24);
        choice->box.setBounds (x + 36 + (cell - boxWidth) / 2, 173, boxWidth, 30);
    }

    for (auto& knob : productKnobs)
    {
        const auto x = column++ * columnWidth;
        const auto cell = juce::jmax (columnWidth - 12, 0);
        knob->caption.setBounds (x + 34, 98, cell, 22);
        knob->slider.setBounds (x + 34, 120, cell, 134);
    }

    for (auto& toggle : productToggles)
    {
        const auto x = column++ * columnWidth;
        const auto cell = juce::jmax (columnWidth - 16, 0);
        const auto buttonWidth = juce::jmin (cell, 116);
        toggle->button.setBounds (x + 36 + (cell - buttonWidth) / 2, 159, buttonWidth, 34);
    }

    const auto sharedWidth = (width - 56) / juce::jmax (1, (int) sharedKnobs.size());
    const auto sharedCell = juce::jmax (sharedWidth - 12, 0);
    for (size_t i = 0; i < sharedKnobs.size(); ++i)
    {
        const auto x = 34 + (int) i * sharedWidth;
        sharedKnobs[i]->caption.setBounds (x, 296, sharedCell, 18);
        sharedKnobs[i]->slider.setBounds (x, 314, sharedCell, 80);
    }

    stockCabBoxA.setBounds (30, 446, 190, 26);
    loadIrButtonA.setBounds (30, 478, 190, 26);
    irNameLabelA.setBounds (30, 508, 230, 20);

    // At a width of 940 this is 440: the slider spans 330 to 610 and the two buttons leave a gap
    // from 462 to 478, all centred on 470, the middle of the face.
    const auto middle = (width - 60) / 2;
    blendLabel.setBounds (middle - 110, 444, 280, 16);
    blendSlider.setBounds (middle - 110, 460, 280, 38);
    cabBypassButton.setBounds (middle - 100, 502, 122, 26);
    phaseInvertButton.setBounds (middle + 38, 502, 122, 26);

    stockCabBoxB.setBounds (width - 220, 446, 190, 26);
    loadIrButtonB.setBounds (width - 220, 478, 190, 26);
    irNameLabelB.setBounds (width - 260, 508, 230, 20);
    // Slot B mirrors slot A: the name is right-aligned in bounds that end at 910, where its box
    // and button end too.
    if (irNameLabelB.getJustificationType() != juce::Justification::centredRight)
        irNameLabelB.setJustificationType (juce::Justification::centredRight);
}

void AmpEditorPanel::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto drawText = [&g] (const juce::String& text, juce::Rectangle<float> area)
    {
        g.drawText (text, area, juce::Justification::centredLeft, true);
    };

    g.fillAll (theme.background);

    g.setColour (juce::Colour (0xff0f1115));
    g.fillRect (juce::Rectangle<int> (0, 0, getWidth(), 64));

    // A radial glow, strongest at its centre and gone 22 pixels from it. The ellipse has a radius
    // of 20, so the glow has nearly faded at the rim.
    g.setGradientFill (juce::ColourGradient (theme.accent.brighter (0.5f), 26.0f, 32.0f,
                                             theme.accent.withAlpha ((juce::uint8) 0), 48.0f, 32.0f, true));
    g.fillEllipse (6.0f, 12.0f, 40.0f, 40.0f);
    g.setColour (theme.accent);
    g.fillEllipse (19.0f, 25.0f, 14.0f, 14.0f);

    g.setColour (juce::Colour (0xffffffff));
    g.setFont (AmpFonts::make (22.0f, juce::Font::bold));
    drawText (title, floatRect (52, 10, 420, 26));

    g.setColour (sectionTextColour);
    g.setFont (AmpFonts::make (12.0f, juce::Font::plain));
    drawText (subtitle, floatRect (52, 36, 460, 18));

    const auto sagDb = processor.engineMeter.load (std::memory_order_relaxed);
    // The value counts as shown only when the whole meter lay inside the repainted area. After a
    // partial repaint the old value stays, so the timer still sees a changed reading as different
    // and repaints the bar in full.
    if (g.getClipBounds().contains (meterArea))
        meterOnScreen = sagDb;

    // Sag is a negative number of decibels: -2.25 gives 0.5 and a bar of 65 of the 130 pixels,
    // -4.5 or below fills it, and a value above 0 leaves it empty.
    const auto proportion = -sagDb / meterFullScaleDb;
    const auto fill = proportion < 0.0f ? 0.0f : juce::jmin (1.0f, proportion);

    g.setColour (sectionTextColour);
    g.setFont (AmpFonts::make (10.0f, juce::Font::bold));
    drawText ("B+ SAG", floatRect (500, 8, 130, 13));

    g.setColour (juce::Colour (0xff20242c));
    g.fillRoundedRectangle (floatRect (500, 22, 130, 22), 4.0f);
    g.setColour (theme.accent);
    g.fillRoundedRectangle (floatRect (500, 22, juce::jmax (fill * 130.0f, 0.0f), 22), 4.0f);

    const auto ampPanel = floatRect (16, 76, width - 32, 198);
    g.setColour (theme.ampPanel);
    g.fillRoundedRectangle (ampPanel, 10.0f);
    g.setColour (theme.ampPanelBorder);
    g.drawRoundedRectangle (ampPanel, 10.0f, 2.0f);

    const auto sharedPanel = floatRect (16, 286, width - 32, 118);
    g.setColour (juce::Colour (0xff181b21));
    g.fillRoundedRectangle (sharedPanel, 8.0f);
    g.setColour (juce::Colour (0xff303642));
    g.drawRoundedRectangle (sharedPanel, 8.0f, 1.0f);

    // slotAt tests drops against the same rectangle, so the area drawn and the area that accepts
    // files stay the same.
    const auto cabinetPanel = cabinetPanelArea.toFloat();
    g.setColour (theme.cabinetPanel);
    g.fillRoundedRectangle (cabinetPanel, 8.0f);
    g.setColour (juce::Colour (0xff353c48));
    g.drawRoundedRectangle (cabinetPanel, 8.0f, 1.0f);

    g.setColour (juce::Colour (0xffcfd8e3));
    g.setFont (AmpFonts::make (12.0f, juce::Font::bold));
    drawText ("CABINET & DUAL-IR CONVOLUTION LOADER (ZERO-LATENCY / LOCK-FREE)", floatRect (30, 424, 520, 18));
}

// Runs every 50 ms. Giving a label the text it already has changes nothing, so the names can be
// set on each run without a repaint.
void AmpEditorPanel::timerCallback()
{
    const auto& loader = processor.getIrLoader();
    irNameLabelA.setText (IrStatusText::describe ("IR A: ", loader.getStatus (amp_dsp::DualIRLoader::A)), juce::dontSendNotification);
    irNameLabelB.setText (IrStatusText::describe ("IR B: ", loader.getStatus (amp_dsp::DualIRLoader::B)), juce::dontSendNotification);

    showStockChoice (stockCabBoxA, amp_dsp::DualIRLoader::A, ParameterIDs::irAStock);
    showStockChoice (stockCabBoxB, amp_dsp::DualIRLoader::B, ParameterIDs::irBStock);

    // Only the meter follows the audio thread, and only when it moved; everything else repaints
    // on its own changes.
    if (! std::equal_to<float>() (processor.engineMeter.load (std::memory_order_relaxed), meterOnScreen))
        repaint (meterArea);
}

// The parameter's present choice index, or -1 when the state has no such parameter; selecting
// index -1 leaves a box blank.
int AmpEditorPanel::stockChoice (const char* parameterID) const
{
    const auto* choice = processor.apvts.getRawParameterValue (parameterID);
    return choice != nullptr ? (int) choice->load() : -1;
}

// Makes the box read "User file" while the slot has a file path, by selecting ID 0, which stands
// for no selection. Once the path is empty, a blank box gets the parameter's choice back; a box
// with a selection is left to its attachment. Notifications are off, because a sent change would
// reach the parameter through the attachment and run stockChoiceChanged.
void AmpEditorPanel::showStockChoice (juce::ComboBox& box, amp_dsp::DualIRLoader::Slot slot, const char* parameterID)
{
    if (processor.getIrLoader().getFilePath (slot).isNotEmpty())
        box.setSelectedId (0, juce::dontSendNotification);
    else if (box.getSelectedId() == 0)
        box.setSelectedItemIndex (stockChoice (parameterID), juce::dontSendNotification);
}

void AmpEditorPanel::stockChoiceChanged (amp_dsp::DualIRLoader::Slot slot, const char* parameterID)
{
    // The box changes when the parameter does (whose change loads its cabinet) and when the user
    // picks a cabinet while it reads "User file": a pick that leaves the parameter as it was
    // loads nothing by itself.
    const auto choice = stockChoice (parameterID);

    // With the parameter at 2 and a user file loaded, picking index 2 finds the choice equal to
    // the last one, so the cabinet is applied from here. Picking 3 has already moved the parameter
    // when this runs: 3 differs from 2, and the parameter's own change does the loading.
    if (choice == lastStockChoice[slot])
        processor.applyStockChoice (slot);

    lastStockChoice[slot] = choice;
}

juce::File AmpEditorPanel::chooserStartFolder() const
{
    return folderMemory.lastFolder();
}

void AmpEditorPanel::browseForWav (amp_dsp::DualIRLoader::Slot slot)
{
    // The chooser is a member because the dialog stays open after this method returns and closes
    // when its chooser is destroyed. This also ties the dialog to the panel's lifetime, which the
    // callback relies on when it uses the captured this.
    fileChooser = std::make_unique<juce::FileChooser> ("Select Cabinet Impulse Response (WAV)", chooserStartFolder(), "*.wav;*.WAV", true);
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [this, slot] (const juce::FileChooser& chooser) { handleChosenFile (slot, chooser.getResult()); });
}

void AmpEditorPanel::handleChosenFile (amp_dsp::DualIRLoader::Slot slot, const juce::File& file)
{
    // A cancelled dialog gives an empty path.
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return;

    // What the slot holds is read before loadFile replaces it, so that the callback can be told
    // what the file took over from.
    const auto before = CabinetSource::of (processor, slot);
    processor.getIrLoader().loadFile (slot, file);
    folderMemory.remember (file);

    if (onUserFileLoaded != nullptr)
        onUserFileLoaded (slot, before);
}

std::optional<amp_dsp::DualIRLoader::Slot> AmpEditorPanel::slotAt (juce::Point<int> position)
{
    if (! cabinetPanelArea.contains (position))
        return std::nullopt;

    // The dividing line is x = 470: 469 goes to A and 470 to B. The panel's right and bottom edges
    // are exclusive, so it takes x from 16 to 923 and y from 416 to 545.
    return position.x < cabinetPanelArea.getCentreX() ? amp_dsp::DualIRLoader::A : amp_dsp::DualIRLoader::B;
}

// Takes exactly one file and goes by its extension without regard to case, so a name ending in
// .WAV passes too; two files at once are refused.
bool AmpEditorPanel::isInterestedInFileDrag (const juce::StringArray& files)
{
    return files.size() == 1 && juce::File (files[0]).hasFileExtension ("wav");
}

// The position arrives in the panel's own coordinates, before the zoom's transform, so slotAt can
// compare it with the drawn layout at any zoom. A drop outside the cabinet panel has no slot and
// is ignored.
void AmpEditorPanel::filesDropped (const juce::StringArray& files, int x, int y)
{
    if (const auto slot = slotAt ({ x, y }); slot.has_value() && isInterestedInFileDrag (files))
        handleChosenFile (*slot, juce::File (files[0]));
}

} // namespace amp_ui
