/*
 * Multiplies sources by presets into render jobs and gives each its output file. For each source
 * the presets and the name pattern are chosen first, the pattern is checked, and then one job is
 * made per preset. Once all jobs exist, their output paths are compared, because a clash can arise
 * between any two sources. The order of jobs follows sources, then presets, and BatchShard relies
 * on that order being repeatable.
 */
#include "tools/cli/batch/BatchPlan.h"

#include "framework/presets/PresetName.h"

#include <map>

namespace ostravel_cli
{

namespace
{
    juce::String where (const BatchSource& source)
    {
        return source.manifestLine > 0 ? "manifest line " + juce::String (source.manifestLine) + ": " : juce::String();
    }

    juce::Result checkPattern (const juce::String& pattern, bool hasPreset)
    {
        // With the known placeholders taken out, a brace that remains belongs to an unknown one:
        // "{stem}_{take}.wav" leaves "_{take}.wav" and fails.
        auto rest = pattern.replace ("{stem}", "").replace ("{preset}", "");
        if (rest.containsAnyOf ("{}"))
            return juce::Result::fail ("name pattern '" + pattern + "' has an unknown placeholder (use {stem} and {preset})");
        if (pattern.contains ("{preset}") && ! hasPreset)
            return juce::Result::fail ("name pattern '" + pattern + "' uses {preset} but no preset is given");

        juce::StringArray parts;
        // Both kinds of slash separate parts, so the rules hold alike on each platform. Subfolders
        // such as "{preset}/{stem}.wav" pass; absolute paths, drive letters, "..", and empty parts
        // as in "a//b.wav" do not. A last part that begins with a dot is refused too, and the
        // batch record's own file name begins with one.
        parts.addTokens (pattern.replaceCharacter ('\\', '/'), "/", {});
        if (pattern.startsWithChar ('/') || pattern.startsWithChar ('\\') || pattern.containsChar (':')
            || parts.contains ("..") || parts.contains (".") || parts.contains ("") || parts[parts.size() - 1].startsWithChar ('.'))
            return juce::Result::fail ("name pattern '" + pattern + "' must name a file inside the output folder");

        return juce::Result::ok();
    }

    juce::String describe (const RenderOptions& job)
    {
        return "'" + job.input.getFullPathName() + "'" + (job.presetName.isNotEmpty() ? " with '" + job.presetName + "'" : juce::String());
    }

    // Used only for comparing: where the file system ignores case, Take.wav and take.wav are one
    // file.
    juce::String outputKey (const juce::File& file)
    {
        const auto path = file.getFullPathName();
        return juce::File::areFileNamesCaseSensitive() ? path : path.toLowerCase();
    }
}

juce::Result BatchPlan::make (const std::vector<BatchSource>& sources, const juce::StringArray& presets,
                              const juce::String& namePattern, const juce::File& outputFolder,
                              std::vector<RenderOptions>& jobs)
{
    jobs.clear();
    // Runs parallel to jobs: owners[i] holds the key and the source of jobs[i], so both must grow
    // together. The pointers lead into the caller's sources, which outlive this call.
    std::vector<std::pair<juce::String, const BatchSource*>> owners;

    for (const auto& source : sources)
    {
        const auto ownPreset = source.options.presetName.isNotEmpty();
        // A source's own preset replaces the batch's list. With no preset at all the array holds
        // one empty name, so the source still gets one job and presetsHere[0] exists.
        const auto presetsHere = ownPreset || presets.isEmpty() ? juce::StringArray (source.options.presetName) : presets;
        const auto hasPreset = presetsHere[0].isNotEmpty();
        // The source's pattern comes before the batch's, and that before a default, which names
        // the preset only if there is one.
        const auto pattern = source.namePattern.isNotEmpty() ? source.namePattern
                           : namePattern.isNotEmpty()         ? namePattern
                           : juce::String (hasPreset ? defaultPresetPattern : defaultPattern);

        if (const auto checked = checkPattern (pattern, hasPreset); checked.failed())
            return juce::Result::fail (where (source) + checked.getErrorMessage());

        for (const auto& preset : presetsHere)
        {
            auto job = source.options;
            job.presetName = preset;
            job.output = outputFolder.getChildFile (pattern.replace ("{stem}", job.input.getFileNameWithoutExtension())
                                                           .replace ("{preset}", amp_ui::PresetName::fileNameFor (preset)));
            jobs.push_back (job);
            owners.emplace_back (outputKey (job.output), &source);
        }
    }

    std::map<juce::String, size_t> firstJobFor;
    for (size_t i = 0; i < jobs.size(); ++i)
    {
        // emplace keeps an existing entry, so first is the earlier job with this output. For
        // example, a/kick.wav and b/kick.wav under "{stem}.wav" both lead to kick.wav, and the
        // message names the two.
        const auto [first, isNew] = firstJobFor.emplace (owners[i].first, i);
        if (! isNew)
            return juce::Result::fail (where (*owners[i].second) + describe (jobs[first->second]) + " and " + describe (jobs[i])
                                       + " would both write '" + jobs[i].output.getFullPathName() + "'; change the name pattern");
    }

    return juce::Result::ok();
}

} // namespace ostravel_cli
