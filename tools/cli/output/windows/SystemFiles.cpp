/*
 * Implements the file operations with the Microsoft C library and sorts two kinds of error code
 * into the same reasons for the user.
 */
#include "tools/cli/output/SystemFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace ostravel_cli
{

std::FILE* SystemFiles::createNew (const std::filesystem::path& path, std::error_code& error)
{
    // An existing name fails with EEXIST, so the caller can try another. _O_BINARY stops line
    // feeds from becoming CR LF, and _O_NOINHERIT keeps the descriptor out of child processes.
    const auto descriptor = ::_wopen (path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (descriptor < 0)
    {
        error.assign (errno, std::generic_category());
        return nullptr;
    }

    auto* file = ::_fdopen (descriptor, "wb");
    if (file == nullptr)
    {
        // Saved before _close, which may change errno. Once _fdopen succeeds, fclose closes the
        // descriptor too.
        error.assign (errno, std::generic_category());
        ::_close (descriptor);
    }
    return file;
}

bool SystemFiles::seek (std::FILE* file, juce::int64 position)
{
    // long has 32 bits on Windows, so plain fseek could not reach offsets beyond 2 GB.
    return ::_fseeki64 (file, position, SEEK_SET) == 0;
}

juce::String SystemFiles::reasonFor (const std::error_code& error)
{
    // The C library reports errno values, the file-system calls Windows' own error codes.
    if (error.category() == std::generic_category())
        return reasonForErrno (error.value());

    // A sharing or lock violation means that another process holds the file, which the user reads
    // as denied access. The default text is trimmed because Windows ends its messages with a line
    // break.
    switch (error.value())
    {
        case ERROR_ACCESS_DENIED: case ERROR_SHARING_VIOLATION: case ERROR_LOCK_VIOLATION: return "permission denied";
        case ERROR_FILE_NOT_FOUND: case ERROR_PATH_NOT_FOUND: case ERROR_INVALID_DRIVE:    return "no such folder";
        case ERROR_DISK_FULL: case ERROR_HANDLE_DISK_FULL:                                  return "disk full";
        case ERROR_WRITE_PROTECT:                                                           return "read-only file system";
        default:                                                                            return juce::String (error.message()).trim().toLowerCase();
    }
}

} // namespace ostravel_cli
