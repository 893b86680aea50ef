#include "tools/cli/PresetsCommand.h"

#include "tools/cli/CommandLineTool.h"
#include "framework/presets/PresetLibrary.h"
#include "product/processor/VeskerAmpProcessor.h"

namespace ostravel_cli
{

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
        juce::StringArray fields { preset.isFactory() ? "factory" : "user", preset.name };
        if (! preset.isFactory())
            fields.add (preset.file.getFullPathName());
        if (! preset.isReadable())
            fields.add ("unreadable: " + preset.problem);

        out << fields.joinIntoString ("\t") << "\n";
    }

    return success;
}

} // namespace ostravel_cli
