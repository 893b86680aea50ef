/*
 * Remembers finished outputs in JSON lines files, so that a later run can skip them. The
 * constructor loads the entries of all records in the folder, isComplete compares a job with them
 * and with the output on disk, and lineFor and add write new ones. Loading and comparing build the
 * recipe text with the same serialiser, since the two are matched as strings.
 */
#include "tools/cli/batch/BatchRecord.h"

namespace ostravel_cli
{

namespace
{
    constexpr const char* recordPrefix = ".ostravel-batch";
    constexpr const char* recordSuffix = ".jsonl";

    juce::var fileFingerprint (const juce::File& file)
    {
        // An option without a file gives an empty value, which differs from any file's
        // fingerprint.
        if (file == juce::File())
            return {};

        auto* fingerprint = new juce::DynamicObject();
        fingerprint->setProperty ("path", file.getFullPathName());
        fingerprint->setProperty ("size", file.getSize());
        // The contents are not read, so saving a file again with the same bytes still makes its
        // jobs render again.
        fingerprint->setProperty ("modified", file.getLastModificationTime().toMilliseconds());
        return fingerprint;
    }
}

BatchRecord::BatchRecord (const juce::File& outputFolder, const juce::String& shardName)
    : folder (outputFolder), file (outputFolder.getChildFile (recordPrefix + shardName + recordSuffix))
{
    for (const auto& record : folder.findChildFiles (juce::File::findFiles, false, juce::String (recordPrefix) + "*" + recordSuffix))
    {
        juce::StringArray lines;
        record.readLines (lines);
        // A line cut short by a run that broke off does not parse and is skipped, so its job
        // renders again. When an output occurs twice in a file, the later line replaces the
        // earlier.
        for (const auto& line : lines)
        {
            const auto parsed = juce::JSON::parse (line);
            if (parsed.getDynamicObject() == nullptr || ! parsed.hasProperty ("output"))
                continue;

            entries[parsed["output"].toString()] = { (juce::int64) parsed["size"], parsed["checksum"].toString(),
                                                     juce::JSON::toString (parsed["recipe"], true) };
        }
    }
}

juce::String BatchRecord::keyFor (const RenderOptions& job) const
{
    // A path relative to the folder, with forward slashes, keeps the key the same if the output
    // folder is moved.
    return job.output.getRelativePathFrom (folder).replaceCharacter ('\\', '/');
}

// Whatever changes the rendered output belongs in here. An option left out could change without
// isComplete noticing, and the old output would be kept. Adding a property makes existing records
// differ, so their jobs render again.
juce::var BatchRecord::recipeFor (const RenderOptions& job)
{
    auto* recipe = new juce::DynamicObject();
    recipe->setProperty ("input", fileFingerprint (job.input));
    recipe->setProperty ("preset", job.presetName);
    recipe->setProperty ("state", fileFingerprint (job.stateToRestore));
    recipe->setProperty ("ir_a", fileFingerprint (job.impulseA));
    recipe->setProperty ("ir_b", fileFingerprint (job.impulseB));
    recipe->setProperty ("set", job.assignments);
    recipe->setProperty ("tail", job.tailSeconds);
    recipe->setProperty ("bits", job.bitsPerSample());
    recipe->setProperty ("block", job.blockSize);
    return recipe;
}

juce::String BatchRecord::checksumOf (const juce::File& target)
{
    juce::FileInputStream stream (target);
    if (! stream.openedOk())
        return {};

    // For each byte the xor comes before the multiplication, as FNV-1a requires, and the unsigned
    // product wraps at 64 bits. An empty file keeps the starting value, cbf29ce484222325.
    juce::uint64 hash = 0xcbf29ce484222325ull;
    juce::HeapBlock<juce::uint8> chunk (1 << 16);
    for (int count; (count = stream.read (chunk, 1 << 16)) > 0;)
        for (int i = 0; i < count; ++i)
            hash = (hash ^ chunk[i]) * 0x100000001b3ull;

    // Leading zeros are put back, so that a checksum has 16 digits.
    return juce::String::toHexString ((juce::int64) hash).paddedLeft ('0', 16);
}

bool BatchRecord::isComplete (const RenderOptions& job) const
{
    const auto found = entries.find (keyFor (job));
    // The cheap tests come first; the checksum, which reads the whole output, is reached only when
    // recipe and size agree.
    return found != entries.end()
        && found->second.recipe == juce::JSON::toString (recipeFor (job), true)
        && job.output.existsAsFile()
        && job.output.getSize() == found->second.size
        && checksumOf (job.output) == found->second.checksum;
}

juce::String BatchRecord::lineFor (const RenderOptions& job) const
{
    auto* line = new juce::DynamicObject();
    line->setProperty ("output", keyFor (job));
    line->setProperty ("size", job.output.getSize());
    line->setProperty ("checksum", checksumOf (job.output));
    line->setProperty ("recipe", recipeFor (job));
    return juce::JSON::toString (juce::var (line), true);
}

// Appended as each job ends, so that what was finished stays recorded if the run stops early.
juce::Result BatchRecord::add (const juce::String& line)
{
    if (! file.appendText (line + "\n", false, false, "\n"))
        return juce::Result::fail ("cannot add to the record '" + file.getFullPathName() + "'");
    return juce::Result::ok();
}

} // namespace ostravel_cli
