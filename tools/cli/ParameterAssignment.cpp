/*
 * Turns ID=VALUE texts into parameter changes on a processor. parse finds the parameter by ID,
 * then picks a value parser by the parameter's type, which checks the text and yields a plain
 * value in the parameter's own units. apply converts that value to the normalised range and sets
 * it. apply needs a successful parse first, since it uses the parameter pointer unchecked.
 */
#include "tools/cli/ParameterAssignment.h"

#include "tools/cli/ParameterText.h"
#include "framework/processor/AmpPluginProcessorBase.h"
#include "framework/processor/ParameterIDs.h"
#include "framework/processor/StrictNumber.h"

#include <cmath>

namespace ostravel_cli
{

namespace
{
    // Parameters without a ranged type have no plain-value conversion to use here, so the search
    // passes over them; null means no match.
    juce::RangedAudioParameter* findParameter (juce::AudioProcessor& processor, const juce::String& id)
    {
        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                if (ranged->getParameterID() == id)
                    return ranged;

        return nullptr;
    }

    juce::Result parseChoice (const juce::AudioParameterChoice& choice, const juce::String& text, float& plainValue)
    {
        // Text is tried before index, so a choice whose text is itself a number wins: with the
        // choices 1, 2 and 4, the value 2 selects index 1, not index 2.
        const auto byText = choice.choices.indexOf (text);
        if (byText >= 0)
        {
            plainValue = (float) byText;
            return juce::Result::ok();
        }

        double index = 0.0;
        // An index must be whole and within the list: with three choices 2 passes, while 1.5, -1
        // and 3 fall through to the error.
        if (amp_ui::parseFiniteNumber (text, index) && juce::exactlyEqual (index, std::floor (index)) && index >= 0.0 && index < choice.choices.size())
        {
            plainValue = (float) index;
            return juce::Result::ok();
        }

        return juce::Result::fail ("'" + text + "' is not a choice of " + choice.getParameterID()
                                   + " (an index 0.." + juce::String (choice.choices.size() - 1)
                                   + " or one of: " + choice.choices.joinIntoString (", ") + ")");
    }

    juce::Result parseToggle (const juce::AudioParameterBool& toggle, const juce::String& text, float& plainValue)
    {
        if (text == "1" || text == "on")
            plainValue = 1.0f;
        else if (text == "0" || text == "off")
            plainValue = 0.0f;
        else
            return juce::Result::fail ("'" + text + "' is not a switch value for " + toggle.getParameterID() + " (0, 1, on or off)");

        return juce::Result::ok();
    }

    juce::Result parseFloat (const juce::RangedAudioParameter& parameter, const juce::String& text, float& plainValue)
    {
        const auto& range = parameter.getNormalisableRange();
        double value = 0.0;

        if (! amp_ui::parseFiniteNumber (text, value))
            return juce::Result::fail ("'" + text + "' is not a number for " + parameter.getParameterID());

        // Out-of-range values are refused rather than clamped, and both ends of the range are
        // accepted.
        if (value < range.start || value > range.end)
            return juce::Result::fail (juce::String (text) + " is out of range for " + parameter.getParameterID() + " ("
                                       + ParameterText::number (range.start) + " to " + ParameterText::number (range.end) + ")");

        plainValue = (float) value;
        return juce::Result::ok();
    }
}

juce::Result ParameterAssignment::parse (const juce::String& text, juce::AudioProcessor& processor, ParameterAssignment& result)
{
    const auto equals = text.indexOfChar ('=');
    // indexOfChar gives -1 for a missing '=' and 0 for an empty ID, so one test refuses both. Only
    // the first '=' splits the text; later ones belong to the value.
    if (equals <= 0)
        return juce::Result::fail ("--set expects ID=VALUE, got '" + text + "'");

    const auto id = text.substring (0, equals);
    const auto valueText = text.substring (equals + 1);

    auto* parameter = findParameter (processor, id);
    if (parameter == nullptr)
        return juce::Result::fail ("unknown parameter '" + id + "' (see 'ostravel-cli params')");

    // Filled in before the value is checked, so after a failed parse the result holds a parameter
    // without its new value and must not be applied.
    result.parameter = parameter;
    // Null for a processor of another type; apply then sets the parameter and skips the cabinet
    // handling.
    result.processor = dynamic_cast<amp_ui::AmpPluginProcessorBase*> (&processor);

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        return parseChoice (*choice, valueText, result.plainValue);

    if (auto* toggle = dynamic_cast<juce::AudioParameterBool*> (parameter))
        return parseToggle (*toggle, valueText, result.plainValue);

    return parseFloat (*parameter, valueText, result.plainValue);
}

void ParameterAssignment::apply() const
{
    // The host-facing setter takes 0 to 1: on a linear range of 0 to 10, a plain 2.5 is passed as
    // 0.25.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));

    // Naming a stock cabinet replaces a slot's user file, even the stock cabinet it had before.
    if (processor != nullptr && parameter->getParameterID() == amp_ui::ParameterIDs::irAStock)
        processor->applyStockChoice (amp_dsp::DualIRLoader::A);
    else if (processor != nullptr && parameter->getParameterID() == amp_ui::ParameterIDs::irBStock)
        processor->applyStockChoice (amp_dsp::DualIRLoader::B);
}

juce::Result ParameterAssignment::applyAll (const juce::StringArray& texts, juce::AudioProcessor& processor)
{
    for (const auto& text : texts)
    {
        ParameterAssignment assignment;
        // Texts before the failing one have already been applied and are not rolled back. When an
        // ID is repeated, the last value stands.
        if (const auto parsed = parse (text, processor, assignment); parsed.failed())
            return parsed;
        assignment.apply();
    }

    return juce::Result::ok();
}

} // namespace ostravel_cli
