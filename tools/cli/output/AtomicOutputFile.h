#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace ostravel_cli
{

/** An output written to a temporary file beside its target and moved over the target only when
    complete, so that a failed or interrupted write leaves the target as it was. The move only ever
    replaces a regular file: a folder, a link or a device of that name is refused, and a read-only
    file unless the user asked to overwrite it. */
class AtomicOutputFile
{
public:
    /** The description names the file in messages: "output", "state file". */
    AtomicOutputFile (const juce::File& target, bool overwriteReadOnly, const juce::String& description = "output");
    ~AtomicOutputFile();

    /** Checks the target and creates the temporary file; the message names what stands in the way. */
    juce::Result open();

    /** The stream into the temporary file, for one owner (an audio format writer takes it over).
        It must be gone before commit. */
    std::unique_ptr<juce::OutputStream> createStream();

    /** Why writing into the stream failed, for a writer that reported a failed write. */
    juce::Result writeFailed() const;

    /** Moves the complete temporary file over the target, or says why the file was not written. */
    juce::Result commit();

    /** Writes bytes to the target in one go, with the same checks and the same move. */
    static juce::Result write (const juce::File& target, bool overwriteReadOnly, const juce::String& description,
                               const void* data, size_t size);

    /** Whether a target may be replaced, before anything is done to write it. */
    static juce::Result checkTarget (const juce::File& target, bool overwriteReadOnly, const juce::String& description = "output");

private:
    class Stream;

    juce::Result failure (const juce::String& reason) const;

    juce::File target;
    bool overwriteReadOnly;
    juce::String description;
    std::filesystem::path temporary;
    std::FILE* file = nullptr;
    std::error_code writeError;
    bool committed = false;
};

} // namespace ostravel_cli
