/*
 * Translates the user's input choice into channel counts, a first channel, display texts and a
 * settings value. The channel methods pass the wish through playable, so a device with fewer than
 * two inputs falls back to input 1 while the wish itself is unchanged. One table supplies the
 * texts and the stored names.
 */
#include "framework/standalone/input/InputChoice.h"

#include "framework/standalone/StandaloneSettingsKeys.h"

namespace amp_ui
{

namespace
{
    struct Names
    {
        InputSource source;
        const char* setting;
        const char* menu;
        const char* shortForm;
    };

    // The first string is what the settings file holds, so renaming it makes saved choices load as
    // input 1. A new source needs a row here, or namesOf answers with the first one.
    constexpr Names names[] { { InputSource::input1, "input1", "Input 1", "In 1" },
                              { InputSource::input2, "input2", "Input 2", "In 2" },
                              { InputSource::stereo, "stereo", "Stereo (1+2)", "In 1+2" } };

    const Names& namesOf (InputSource source)
    {
        for (const auto& entry : names)
            if (entry.source == source)
                return entry;

        return names[0];
    }
}

std::vector<InputSource> InputChoice::offered (int numDeviceInputs)
{
    if (numDeviceInputs <= 0)
        return {};

    if (numDeviceInputs == 1)
        return { InputSource::input1 };

    return { InputSource::input1, InputSource::input2, InputSource::stereo };
}

InputSource InputChoice::playable (InputSource wanted, int numDeviceInputs) noexcept
{
    // Stereo wanted with one input becomes input 1; with two it stays stereo. Zero inputs also
    // give input 1, so channelsFed handles that case beforehand.
    return numDeviceInputs >= 2 ? wanted : InputSource::input1;
}

int InputChoice::channelsFed (InputSource wanted, int numDeviceInputs) noexcept
{
    if (numDeviceInputs <= 0)
        return 0;

    return playable (wanted, numDeviceInputs) == InputSource::stereo ? 2 : 1;
}

int InputChoice::firstChannel (InputSource wanted, int numDeviceInputs) noexcept
{
    // The index counts from zero: input 2 on a two-input device gives 1, while stereo starts at 0
    // and takes the next channel as well.
    return playable (wanted, numDeviceInputs) == InputSource::input2 ? 1 : 0;
}

juce::String InputChoice::menuText (InputSource source) { return namesOf (source).menu; }
juce::String InputChoice::shortText (InputSource source) { return namesOf (source).shortForm; }
juce::String InputChoice::noInputReason() { return "No input device is open: Options > Audio/MIDI Settings"; }

InputSource InputChoice::load (const juce::PropertySet* settings)
{
    if (settings == nullptr)
        return InputSource::input1;

    const auto text = settings->getValue (StandaloneSettingsKeys::inputChoice);

    // The match is exact, including case. A missing or unknown value matches no row and ends as
    // input 1.
    for (const auto& entry : names)
        if (text == entry.setting)
            return entry.source;

    return InputSource::input1;
}

void InputChoice::save (juce::PropertySet* settings, InputSource source)
{
    if (settings != nullptr)
        settings->setValue (StandaloneSettingsKeys::inputChoice, namesOf (source).setting);
}

} // namespace amp_ui
