/*
 * Turns input arguments into one flat list of files. Each argument is resolved against the given
 * folder, then a pattern or folder is replaced by the WAV files found there, while anything else
 * is passed on without a look at the disk. Arguments keep their order, and the first one that
 * fails ends the walk, leaving the files added before it in the caller's array.
 */
#include "tools/cli/batch/BatchInputs.h"

namespace ostravel_cli
{

namespace
{
    /** Visible WAV files of a folder that match the pattern, sorted by name. */
    juce::Array<juce::File> wavFilesIn (const juce::File& folder, const juce::String& pattern)
    {
        juce::Array<juce::File> found;
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, pattern))
            if (file.hasFileExtension ("wav") && ! file.getFileName().startsWithChar ('.'))
                found.add (file);

        // A folder search promises no order, and BatchShard picks jobs by position, so every
        // machine needs the same order here.
        found.sort();
        return found;
    }
}

juce::Result BatchInputs::expand (const juce::StringArray& arguments, const juce::File& folder, juce::Array<juce::File>& files)
{
    for (const auto& argument : arguments)
    {
        const auto named = folder.getChildFile (argument);
        const auto isPattern = named.getFileName().containsAnyOf ("*?");

        if (isPattern && ! named.getParentDirectory().isDirectory())
            return juce::Result::fail ("'" + argument + "': no such folder '" + named.getParentDirectory().getFullPathName() + "'");

        if (isPattern || named.isDirectory())
        {
            const auto found = isPattern ? wavFilesIn (named.getParentDirectory(), named.getFileName()) : wavFilesIn (named, "*");
            if (found.isEmpty())
                return juce::Result::fail ("'" + argument + "' " + (isPattern ? "matches no WAV file" : "is a folder that holds no WAV file"));
            files.addArray (found);
        }
        else
        {
            files.add (named);
        }
    }

    return juce::Result::ok();
}

} // namespace ostravel_cli
