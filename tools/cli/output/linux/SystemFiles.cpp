/*
 * Implements the file operations with POSIX calls, where system errors are errno values.
 */
#include "tools/cli/output/SystemFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ostravel_cli
{

std::FILE* SystemFiles::createNew (const std::filesystem::path& path, std::error_code& error)
{
    // O_EXCL makes an existing name fail with EEXIST, which AtomicOutputFile::open answers with
    // another name. The umask narrows 0666, and O_CLOEXEC keeps the descriptor out of programs
    // started meanwhile.
    const auto descriptor = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0)
    {
        error.assign (errno, std::generic_category());
        return nullptr;
    }

    auto* file = ::fdopen (descriptor, "wb");
    if (file == nullptr)
    {
        // Read before close, which may change errno.
        error.assign (errno, std::generic_category());
        ::close (descriptor);
    }
    return file;
}

bool SystemFiles::seek (std::FILE* file, juce::int64 position)
{
    return ::fseeko (file, (off_t) position, SEEK_SET) == 0;
}

juce::String SystemFiles::reasonFor (const std::error_code& error)
{
    // A quota is the user's share of the disk.
    return reasonForErrno (error.value() == EDQUOT ? ENOSPC : error.value());
}

} // namespace ostravel_cli
