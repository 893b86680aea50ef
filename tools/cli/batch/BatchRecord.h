#pragma once

#include "tools/cli/RenderOptions.h"

#include <map>

namespace ostravel_cli
{

/** What earlier runs completed, kept beside the outputs as JSON lines: each output's size,
    checksum and the options that made it (with the size and time of each file it read). An output
    whose file and options still match is complete; anything else renders again. Each shard keeps
    a file of its own, and every one of them is read, so a run resumes whatever the sharding was. */
class BatchRecord
{
public:
    /** Reads the records in the folder; lines that cannot be read are passed over. */
    BatchRecord (const juce::File& outputFolder, const juce::String& shardName);

    bool isComplete (const RenderOptions& job) const;

    /** The record of a job whose output was just written, read from the output; any thread. */
    juce::String lineFor (const RenderOptions& job) const;

    /** Adds a line to this run's record, one thread at a time. What was read at the start stays
        as it was, so that threads may ask isComplete meanwhile. */
    juce::Result add (const juce::String& line);

    /** The options that made an output, as recorded. */
    static juce::var recipeFor (const RenderOptions& job);

    /** A checksum of a file's bytes (64-bit FNV-1a), empty for a file that cannot be read. */
    static juce::String checksumOf (const juce::File& file);

private:
    struct Entry
    {
        juce::int64 size = 0;
        juce::String checksum, recipe;
    };

    juce::String keyFor (const RenderOptions& job) const;

    juce::File folder, file;
    std::map<juce::String, Entry> entries;
};

} // namespace ostravel_cli
