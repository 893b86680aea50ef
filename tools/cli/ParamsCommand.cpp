/*
 * Lists the processor's ranged parameters as tab-separated lines or as a JSON array.
 * runParamsCommand checks the options, creates a processor just to read its parameters, and copies
 * each into a ParameterRow through describe. One of the two writers then prints the finished rows,
 * so both formats show the same data.
 */
#include "tools/cli/ParamsCommand.h"

#include "tools/cli/CommandLineTool.h"
#include "tools/cli/ParameterText.h"
#include "product/processor/VeskerAmpProcessor.h"

namespace ostravel_cli
{

namespace
{
    // Numbers are in the parameter's own units, and choices stays empty for a parameter that is
    // not a choice.
    struct ParameterRow
    {
        juce::String id, name;
        ParameterText::Kind kind;
        float minimum, maximum, step, defaultValue;
        juce::StringArray choices;
    };

    // The default is stored normalised, 0 to 1, so it is converted back to plain units to match
    // the minimum and maximum beside it.
    ParameterRow describe (const juce::RangedAudioParameter& parameter)
    {
        const auto& range = parameter.getNormalisableRange();
        ParameterRow row { parameter.getParameterID(), parameter.getName (256), ParameterText::kindOf (parameter),
                           range.start, range.end, range.interval,
                           parameter.convertFrom0to1 (parameter.getDefaultValue()), {} };

        if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
            row.choices = choice->choices;

        return row;
    }

    // escapeString handles the characters inside the text but adds no quotes, so they are put
    // around it here.
    juce::String jsonString (const juce::String& text)
    {
        return "\"" + juce::JSON::escapeString (text) + "\"";
    }

    void writeTable (const juce::Array<ParameterRow>& rows, std::ostream& out)
    {
        for (const auto& row : rows)
        {
            juce::StringArray fields { row.id, row.name, ParameterText::kindName (row.kind),
                                       ParameterText::number (row.minimum), ParameterText::number (row.maximum),
                                       ParameterText::number (row.step), ParameterText::number (row.defaultValue) };
            // Rows have seven fields, or eight for a choice parameter; the last joins its choices
            // with '|' because tabs already separate the fields.
            if (! row.choices.isEmpty())
                fields.add (row.choices.joinIntoString ("|"));

            out << fields.joinIntoString ("\t") << "\n";
        }
    }

    void writeJson (const juce::Array<ParameterRow>& rows, std::ostream& out)
    {
        out << "[\n";
        for (int i = 0; i < rows.size(); ++i)
        {
            const auto& row = rows.getReference (i);
            out << "  {\"id\": " << jsonString (row.id)
                << ", \"name\": " << jsonString (row.name)
                << ", \"kind\": " << jsonString (ParameterText::kindName (row.kind))
                << ", \"min\": " << ParameterText::number (row.minimum)
                << ", \"max\": " << ParameterText::number (row.maximum)
                << ", \"step\": " << ParameterText::number (row.step)
                << ", \"default\": " << ParameterText::number (row.defaultValue);

            // The key is left out for other kinds, so a reader of the JSON must not expect it in
            // every object.
            if (! row.choices.isEmpty())
            {
                juce::StringArray quoted;
                for (const auto& choice : row.choices)
                    quoted.add (jsonString (choice));
                out << ", \"choices\": [" << quoted.joinIntoString (", ") << "]";
            }

            // JSON allows no trailing comma: of three rows, those at index 0 and 1 get one and the
            // row at index 2 does not.
            out << "}" << (i + 1 < rows.size() ? "," : "") << "\n";
        }
        out << "]\n";
    }
}

int runParamsCommand (const juce::StringArray& arguments, std::ostream& out, std::ostream& err)
{
    const auto json = arguments.contains ("--json");

    // Checked before anything is created or printed, so a wrong option leaves out empty. Repeating
    // --json does no harm.
    for (const auto& argument : arguments)
        if (argument != "--json")
        {
            reportError (err, "params: unknown option '" + argument + "'");
            return usageError;
        }

    VeskerAmpProcessor processor;
    juce::Array<ParameterRow> rows;

    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            rows.add (describe (*ranged));

    if (json)
        writeJson (rows, out);
    else
        writeTable (rows, out);

    return success;
}

} // namespace ostravel_cli
