/*
 * Sorts the words of the command line into batch settings, render options shared by all jobs, and
 * inputs. The batch's own options are tried first, then RenderOptions, and a word that neither
 * takes is an input unless it starts with "--". Checks that depend on several options wait until
 * all words are read.
 */
#include "tools/cli/batch/BatchOptions.h"

namespace ostravel_cli
{

juce::Result BatchOptions::parse (const juce::StringArray& arguments, BatchOptions& options)
{
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    // Since this list is tried first, --preset is collected here and can be given more than once;
    // a repeated name is kept once.
    const juce::StringArray batchOptions { "--manifest", "--out", "--name", "--preset", "--jobs", "--shard", "--progress" };

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        if (batchOptions.contains (argument))
        {
            if (i + 1 >= arguments.size())
                return juce::Result::fail (argument + " needs a value");

            // The next word is the value whatever it looks like: in "--out --jobs" the folder is
            // named "--jobs".
            const auto value = arguments[++i];
            // The checks for --preset and --jobs stand before the branches that store them. An
            // empty or zero job count reads as 0 and fails, and four digits limit it to 9999. What
            // reaches the last branches can only be --progress.
            if (argument == "--manifest")
                options.manifest = cwd.getChildFile (value);
            else if (argument == "--out")
                options.outputFolder = cwd.getChildFile (value);
            else if (argument == "--name")
                options.namePattern = value;
            else if (argument == "--preset" && value.trim().isEmpty())
                return juce::Result::fail ("--preset needs a preset name");
            else if (argument == "--preset")
                options.presets.addIfNotAlreadyThere (value);
            else if (argument == "--jobs" && (! value.containsOnly ("0123456789") || value.length() > 4 || value.getIntValue() < 1))
                return juce::Result::fail ("--jobs expects a whole number from 1 to 9999, got '" + value + "'");
            else if (argument == "--jobs")
                options.jobs = value.getIntValue();
            else if (argument == "--shard")
            {
                if (const auto parsed = BatchShard::parse (value, options.shard); parsed.failed())
                    return parsed;
            }
            else if (value == "bar")  options.progress = ProgressForm::bar;
            else if (value == "json") options.progress = ProgressForm::json;
            else if (value == "none") options.progress = ProgressForm::none;
            else return juce::Result::fail ("--progress expects bar, json or none, got '" + value + "'");
            continue;
        }

        auto parsed = juce::Result::ok();
        // Refused ahead of the shared options, since one state file cannot serve many renders.
        if (argument == "--save-state")
            return juce::Result::fail ("--save-state saves one render's state; use render for it");
        // True means the option was recognised, not that its value was good, hence the separate
        // check of parsed.
        if (RenderOptions::parseOption (arguments, i, cwd, options.shared, parsed))
        {
            if (parsed.failed())
                return parsed;
        }
        else if (argument.startsWith ("--"))
        {
            return juce::Result::fail ("unknown option '" + argument + "'");
        }
        else
        {
            options.inputs.add (argument);
        }
    }

    if (options.outputFolder == juce::File())
        return juce::Result::fail ("batch needs --out DIR");
    if (options.inputs.isEmpty() && options.manifest == juce::File())
        return juce::Result::fail ("batch expects inputs (WAV files, folders, patterns) or --manifest FILE");
    // Done after the loop, so that quiet wins over --progress wherever the two stand.
    if (options.shared.quiet)
        options.progress = ProgressForm::none;

    return juce::Result::ok();
}

} // namespace ostravel_cli
