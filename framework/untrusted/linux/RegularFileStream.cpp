/*
 * Turns a path into a readable stream only if it leads to a regular file, and otherwise reports
 * why not. The type check is made on the opened descriptor rather than the path, so the file
 * checked is the file read; the path is looked at again only to explain a failed open. Reads keep
 * their own position and stop at the size noted at opening.
 */
#include "framework/untrusted/RegularFileStream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace amp_ui
{

namespace
{
    /** Why a path that could not be opened as a regular file was refused. */
    FileRefusal refusalFor (const char* path, int openError)
    {
        struct stat entry {};
        // lstat does not follow a link, so a link whose target is gone still counts as an entry
        // here, although open gave ENOENT for it.
        if (lstat (path, &entry) != 0)
            return errno == ENOENT || errno == ENOTDIR ? FileRefusal::missing : FileRefusal::unreadable;

        if (openError == ELOOP || (S_ISLNK (entry.st_mode) && openError == ENOENT))
            return FileRefusal::brokenLink;

        return FileRefusal::unreadable;
    }
}

std::unique_ptr<RegularFileStream> RegularFileStream::open (const juce::File& file, FileRefusal& refusal)
{
    const auto fullPath = file.getFullPathName();
    const auto* path = fullPath.toRawUTF8();

    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const auto descriptor = ::open (path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
    {
        refusal = refusalFor (path, errno);
        return nullptr;
    }

    struct stat opened {};
    if (fstat (descriptor, &opened) != 0 || ! S_ISREG (opened.st_mode))
    {
        refusal = S_ISDIR (opened.st_mode) ? FileRefusal::folder : FileRefusal::notRegular;
        ::close (descriptor);
        return nullptr;
    }

    refusal = FileRefusal::none;
    return std::unique_ptr<RegularFileStream> (new RegularFileStream (descriptor, (juce::int64) opened.st_size));
}

RegularFileStream::~RegularFileStream()
{
    ::close ((int) handle);
}

int RegularFileStream::read (void* destination, int maximumBytes)
{
    // Bytes appended after opening are not served: with size 100 and position 90, a request for 64
    // asks for 10.
    const auto count = juce::jmin ((juce::int64) juce::jmax (0, maximumBytes), size - position);
    if (count <= 0)
        return 0;

    ssize_t got;
    do
        got = ::pread ((int) handle, destination, (size_t) count, (off_t) position);
    while (got < 0 && errno == EINTR);

    // An error returns 0 just as the end of the file does, and position stays where it was.
    if (got <= 0)
        return 0;

    position += got;
    return (int) got;
}

} // namespace amp_ui
