#include "tools/cli/PresetsCommand.h"

#include "tools/cli/CommandLineTool.h"
#include "framework/presets/PresetLibrary.h"
#include "product/processor/VeskerAmpProcessor.h"

namespace ostravel_cli
{

namespace
{
    /** A field of the one-line, tab-separated list: a name from an old or hand-made file may hold
        tabs, line breaks or other control characters, which are written as escapes. Backslashes
        stay as they are, so that Windows paths read as paths. */
    juce::String listField (const juce::String& text)
    {
        juce::String field;

        for (auto c : text)
        {
            if (c == '\t')        field << "\\t";
            else if (c == '\n')   field << "\\n";
            else if (c == '\r')   field << "\\r";
            else if (c < 0x20 || (c >= 0x7f && c < 0xa0))
                field << "\\u" << juce::String::toHexString ((int) c).paddedLeft ('0', 4);
            else
                field << juce::String::charToString (c);
        }

        return field;
    }
}

int runPresetsCommand (const juce::StringArray& arguments, std::ostream& out, std::ostream& err)
{
    if (! arguments.isEmpty())
    {
        reportError (err, "presets takes no arguments");
        return usageError;
    }

    const auto library = amp_ui::PresetLibrary::standardFor (VeskerAmpProcessor());

    for (const auto& preset : library.getPresets())
    {
        juce::StringArray fields { preset.isFactory() ? "factory" : "user", listField (preset.name) };
        if (! preset.isFactory())
            fields.add (listField (preset.file.getFullPathName()));
        if (! preset.isReadable())
            fields.add ("unreadable: " + listField (preset.problem));

        out << fields.joinIntoString ("\t") << "\n";
    }

    return success;
}

} // namespace ostravel_cli
