/*
 * Writes an output under a hidden temporary name in the target's folder and renames it over the
 * target at the end. The calls go in a fixed order: open, createStream, writing, destroying the
 * stream, commit. The stream works on the owner's file handle and error through references, so its
 * destructor closes the file, sets the handle to null and leaves the first error for commit to
 * find. Without a successful commit, the destructor removes the temporary file.
 */
#include "tools/cli/output/AtomicOutputFile.h"

#include "tools/cli/output/SystemFiles.h"

#include <cerrno>

namespace ostravel_cli
{

namespace fs = std::filesystem;

namespace
{
    fs::path pathOf (const juce::File& file)
    {
        return fs::u8path (file.getFullPathName().toStdString());
    }

    // Read-only means that no class of user may write: 0444 is read-only, 0644 and 0464 are not.
    bool isReadOnly (const fs::file_status& status)
    {
        constexpr auto anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        return (status.permissions() & anyWrite) == fs::perms::none;
    }
}

/** Writes through the C library, keeping the first error for the commit to report. */
class AtomicOutputFile::Stream : public juce::OutputStream
{
public:
    // Both references point into the AtomicOutputFile, which therefore has to outlive the stream.
    Stream (std::FILE*& fileToOwn, std::error_code& errorToKeep) : file (fileToOwn), error (errorToKeep) {}

    ~Stream() override
    {
        // Buffered bytes may reach the disk only here, so a full disk can first show up now; the
        // error is kept for commit because a destructor cannot return it.
        if (std::fflush (file) != 0)
            keepError();
        if (std::fclose (file) != 0)
            keepError();
        // Tells the owner that the file is closed: commit asserts it, and the owner's destructor
        // would otherwise close it a second time.
        file = nullptr;
    }

    void flush() override
    {
        if (std::fflush (file) != 0)
            keepError();
    }

    bool setPosition (juce::int64 newPosition) override
    {
        if (! SystemFiles::seek (file, newPosition))
            return keepError();
        position = newPosition;
        return true;
    }

    juce::int64 getPosition() override { return position; }

    bool write (const void* data, size_t numBytes) override
    {
        if (std::fwrite (data, 1, numBytes, file) != numBytes)
            return keepError();
        position += (juce::int64) numBytes;
        return true;
    }

private:
    bool keepError()
    {
        // Later errors are often consequences of the first, so they do not replace it. EIO stands
        // in when errno is 0, because an error code of 0 would count as success.
        if (! error)
            error.assign (errno != 0 ? errno : EIO, std::generic_category());
        return false;
    }

    std::FILE*& file;
    std::error_code& error;
    juce::int64 position = 0;
};

AtomicOutputFile::AtomicOutputFile (const juce::File& targetFile, bool overwrite, const juce::String& describedAs)
    : target (targetFile), overwriteReadOnly (overwrite), description (describedAs) {}

AtomicOutputFile::~AtomicOutputFile()
{
    // Still open only if no stream was made or it has not been destroyed. Closing comes before the
    // removal, since Windows does not remove a file that is open this way.
    if (file != nullptr)
        std::fclose (file);

    if (! committed && ! temporary.empty())
    {
        std::error_code ignored;
        fs::remove (temporary, ignored);
    }
}

juce::Result AtomicOutputFile::failure (const juce::String& reason) const
{
    return juce::Result::fail ("cannot write " + description + " '" + target.getFullPathName() + "': " + reason);
}

juce::Result AtomicOutputFile::checkTarget (const juce::File& target, bool overwriteReadOnly, const juce::String& description)
{
    const auto name = description + " '" + target.getFullPathName() + "'";
    std::error_code error;
    // Looks at the link itself rather than at what it leads to; otherwise the link test below
    // could never match.
    const auto status = fs::symlink_status (pathOf (target), error);

    // Tested before the error, because a missing path may set the error as well, and a missing
    // target is the normal case for a new output.
    if (status.type() == fs::file_type::not_found)
        return juce::Result::ok();
    if (error)
        return juce::Result::fail ("cannot write " + name + ": " + SystemFiles::reasonFor (error));
    if (status.type() == fs::file_type::directory)
        return juce::Result::fail (name + " is a folder");
    if (status.type() == fs::file_type::symlink)
        return juce::Result::fail (name + " is a link; name the file it leads to");
    if (status.type() != fs::file_type::regular)
        return juce::Result::fail (name + " is not a regular file");
    if (isReadOnly (status) && ! overwriteReadOnly)
        return juce::Result::fail (name + " is read-only (--overwrite replaces it)");

    return juce::Result::ok();
}

juce::Result AtomicOutputFile::open()
{
    if (const auto checked = checkTarget (target, overwriteReadOnly, description); checked.failed())
        return checked;

    const auto folder = pathOf (target.getParentDirectory());
    juce::Random random;
    std::error_code error;

    // Only a name that is already taken is worth another random number; any other error would come
    // back on each attempt, so it ends the loop.
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        error.clear();
        const auto name = "." + target.getFileName() + "." + juce::String::toHexString (random.nextInt64()) + ".part";
        temporary = folder / fs::u8path (name.toStdString());
        file = SystemFiles::createNew (temporary, error);
        if (file != nullptr)
            return juce::Result::ok();
        if (error != std::errc::file_exists)
            break;
    }

    // The last name tried may belong to somebody else's file, and the destructor removes whatever
    // path is left here.
    temporary.clear();
    return failure (SystemFiles::reasonFor (error));
}

std::unique_ptr<juce::OutputStream> AtomicOutputFile::createStream()
{
    jassert (file != nullptr);
    return std::make_unique<Stream> (file, writeError);
}

// A writer can fail without an error from the C library, in which case the reason is the general
// "write error".
juce::Result AtomicOutputFile::writeFailed() const
{
    return failure (writeError ? SystemFiles::reasonFor (writeError) : juce::String ("write error"));
}

juce::Result AtomicOutputFile::commit()
{
    jassert (file == nullptr);
    if (writeError)
        return failure (SystemFiles::reasonFor (writeError));

    // Checked again at the last moment: something else may have taken the name meanwhile.
    if (const auto checked = checkTarget (target, overwriteReadOnly, description); checked.failed())
        return checked;

    const auto targetPath = pathOf (target);
    std::error_code error;
    // checkTarget lets a read-only target through only with overwriteReadOnly. It is made writable
    // first because Windows refuses to rename over a read-only file. An error here is dropped, as
    // the rename shows whether the target can be replaced.
    const auto status = fs::status (targetPath, error);
    if (status.type() == fs::file_type::regular && isReadOnly (status))
        fs::permissions (targetPath, fs::perms::owner_write, fs::perm_options::add, error);

    error.clear();
    fs::rename (temporary, targetPath, error);
    if (error)
        return failure (SystemFiles::reasonFor (error));

    committed = true;
    return juce::Result::ok();
}

juce::Result AtomicOutputFile::write (const juce::File& target, bool overwriteReadOnly, const juce::String& description,
                                      const void* data, size_t size)
{
    AtomicOutputFile output (target, overwriteReadOnly, description);
    if (const auto opened = output.open(); opened.failed())
        return opened;

    // The stream is a temporary object, destroyed at the end of this statement, so the file is
    // closed before commit. The result of write can be ignored because commit reports the error
    // that was kept.
    output.createStream()->write (data, size);
    return output.commit();
}

} // namespace ostravel_cli
