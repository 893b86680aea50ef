/*
 * Turns manifest text into batch sources, one for each line that holds an entry. CSV rows and JSON
 * objects are both read into the same map from field names to values, which is then rewritten as
 * command-line options and applied to a copy of the shared ones. From that point on the two
 * formats take the same path. The first line that is wrong ends the parse, and its number goes in
 * front of the message; sources made from earlier lines are then already in the caller's vector.
 */
#include "tools/cli/batch/BatchManifest.h"

#include <map>

namespace ostravel_cli
{

namespace
{
    using Fields = std::map<juce::String, juce::StringArray>;

    const juce::StringArray knownFields { "input", "output", "preset", "state", "ir_a", "ir_b", "set", "tail", "bits" };

    /** One CSV record: fields split at commas outside double quotes, "" inside quotes for one. */
    juce::Result splitCsv (const juce::String& line, juce::StringArray& cells)
    {
        juce::String cell;
        bool quoted = false;
        // Walks the record once, with quoted telling whether a comma separates or is text. For the
        // record "a ""b"", c",d the outer quotes only switch the flag, each doubled quote adds one
        // quote character, and the comma before c is kept, so the cells are a "b", c and d.
        for (auto p = line.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const auto c = *p;
            if (quoted && c == '"' && *(p + 1) == '"')      { cell << '"'; ++p; }
            else if (c == '"')                              { quoted = ! quoted; }
            else if (c == ',' && ! quoted)                  { cells.add (cell); cell.clear(); }
            else                                            { cell << c; }
        }
        // No comma follows the last field, so it is added here. A record that ends in a comma
        // therefore gets an empty last cell, which counts towards the number of fields.
        cells.add (cell);
        return quoted ? juce::Result::fail ("a quote is not closed") : juce::Result::ok();
    }

    // Splits at semicolons and drops blank pieces: "a=1; b=2;" gives "a=1" and "b=2".
    juce::StringArray assignmentsIn (const juce::String& text)
    {
        juce::StringArray pairs;
        pairs.addTokens (text, ";", {});
        pairs.trim();
        pairs.removeEmptyStrings();
        return pairs;
    }

    juce::Result fieldsFromJson (const juce::String& line, Fields& fields)
    {
        const auto parsed = juce::JSON::parse (line);
        auto* object = parsed.getDynamicObject();
        if (object == nullptr)
            return juce::Result::fail ("is not a JSON object");

        // Values become text here whatever their JSON type, so the number 24 and the string "24"
        // mean the same. A set may be an array with one pair in each element, or one string that
        // is split as in CSV.
        for (const auto& property : object->getProperties())
        {
            const auto name = property.name.toString();
            if (name == "set" && property.value.isArray())
                for (const auto& pair : *property.value.getArray())
                    fields[name].add (pair.toString());
            else if (name == "set")
                fields[name] = assignmentsIn (property.value.toString());
            else
                fields[name].add (property.value.toString());
        }
        return juce::Result::ok();
    }

    /** The line's options as command-line options, so that they mean exactly what they mean there. */
    juce::Result sourceFrom (const Fields& fields, const juce::File& folder, const RenderOptions& shared, BatchSource& source)
    {
        // Unknown names are refused before anything else, so a misspelt column is an error and not
        // an option silently left out.
        for (const auto& [name, values] : fields)
            if (! knownFields.contains (name))
                return juce::Result::fail ("unknown field '" + name + "' (known: " + knownFields.joinIntoString (", ") + ")");

        // A field that is absent and one that is blank both read as empty. An empty CSV cell
        // therefore leaves the shared option in force.
        const auto value = [&] (const char* name) { const auto found = fields.find (name); return found == fields.end() ? juce::String() : found->second[0].trim(); };
        if (value ("input").isEmpty())
            return juce::Result::fail ("no input");

        juce::StringArray arguments;
        // Field names differ from option names only in the underscore: ir_a becomes --ir-a,
        // followed by its value.
        for (const auto* name : { "preset", "state", "ir_a", "ir_b", "tail", "bits" })
            if (value (name).isNotEmpty())
                arguments.addArray ({ "--" + juce::String (name).replaceCharacter ('_', '-'), value (name) });
        if (const auto found = fields.find ("set"); found != fields.end())
            for (const auto& pair : found->second)
                arguments.addArray ({ "--set", pair });

        // The shared options come first, so that the line's own are parsed on top of them.
        source.options = shared;
        for (int i = 0; i < arguments.size(); ++i)
        {
            auto parsed = juce::Result::ok();
            RenderOptions::parseOption (arguments, i, folder, source.options, parsed);
            if (parsed.failed())
                return parsed;
        }

        source.options.input = folder.getChildFile (value ("input"));
        source.namePattern = value ("output");
        return juce::Result::ok();
    }
}

juce::Result BatchManifest::parse (const juce::String& text, const juce::File& folder, const RenderOptions& shared,
                                   std::vector<BatchSource>& sources)
{
    juce::StringArray lines;
    lines.addLines (text);
    // The first character that is not white space settles the format for the whole text; the two
    // cannot be mixed.
    const auto isJson = text.trimStart().startsWithChar ('{');
    juce::StringArray header;

    for (int index = 0; index < lines.size(); ++index)
    {
        const auto line = lines[index].trim();
        // Counted over all lines, blank ones included, so that the number agrees with what an
        // editor shows.
        const auto lineNumber = index + 1;
        const auto fail = [&] (const juce::Result& result) { return juce::Result::fail ("manifest line " + juce::String (lineNumber) + ": " + result.getErrorMessage()); };
        if (line.isEmpty())
            continue;

        Fields fields;
        if (isJson)
        {
            if (const auto read = fieldsFromJson (line, fields); read.failed())
                return fail (read);
        }
        else
        {
            juce::StringArray cells;
            if (const auto split = splitCsv (line, cells); split.failed())
                return fail (split);
            cells.trim();

            // The first line that is not blank is the header. It makes no source, and the columns
            // may stand in any order.
            if (header.isEmpty())
            {
                header = cells;
                if (! header.contains ("input"))
                    return fail (juce::Result::fail ("the header names no 'input' column"));
                continue;
            }
            // Equal counts are what let the loop below pair each cell with its header by position.
            if (cells.size() != header.size())
                return fail (juce::Result::fail ("has " + juce::String (cells.size()) + " fields, the header " + juce::String (header.size())));

            for (int column = 0; column < header.size(); ++column)
                fields[header[column]] = header[column] == "set" ? assignmentsIn (cells[column]) : juce::StringArray (cells[column]);
        }

        BatchSource source;
        source.manifestLine = lineNumber;
        if (const auto made = sourceFrom (fields, folder, shared, source); made.failed())
            return fail (made);
        // Sources are appended and the vector is not cleared, so the test for an empty manifest
        // below relies on the caller passing an empty one.
        sources.push_back (source);
    }

    if (sources.empty())
        return juce::Result::fail ("the manifest lists no input");

    return juce::Result::ok();
}

} // namespace ostravel_cli
