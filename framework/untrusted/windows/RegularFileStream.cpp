/*
 * Opens a path for reading through a Win32 handle and accepts it only if the handle is a disk file
 * whose size can be read. When CreateFileW fails, the path's attributes are used to name the
 * reason. Reads pass their own offset each time and stop at the size noted at opening.
 */
#include "framework/untrusted/RegularFileStream.h"

#include <windows.h>

namespace amp_ui
{

namespace
{
    /** Why a path that could not be opened as a regular file was refused. */
    FileRefusal refusalFor (const wchar_t* path)
    {
        // This describes the entry itself without following a link, so a link whose target is gone
        // still has attributes.
        const auto attributes = GetFileAttributesW (path);
        if (attributes == INVALID_FILE_ATTRIBUTES)
        {
            const auto error = GetLastError();
            return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileRefusal::missing : FileRefusal::unreadable;
        }

        // CreateFileW without FILE_FLAG_BACKUP_SEMANTICS does not open folders, so they are
        // recognised here. A link to a folder carries both attributes and is reported as a folder,
        // because this test comes first.
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return FileRefusal::folder;

        // The entry is there but what it points to cannot be opened.
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            return FileRefusal::brokenLink;

        return FileRefusal::unreadable;
    }
}

std::unique_ptr<RegularFileStream> RegularFileStream::open (const juce::File& file, FileRefusal& refusal)
{
    const auto fullPath = file.getFullPathName();
    const auto* path = fullPath.toWideCharPointer();

    // Opening a pipe or a device does not wait; GetFileType then refuses it.
    const auto handle = CreateFileW (path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
    {
        refusal = refusalFor (path);
        return nullptr;
    }

    LARGE_INTEGER size {};
    if (GetFileType (handle) != FILE_TYPE_DISK || ! GetFileSizeEx (handle, &size))
    {
        refusal = FileRefusal::notRegular;
        CloseHandle (handle);
        return nullptr;
    }

    refusal = FileRefusal::none;
    return std::unique_ptr<RegularFileStream> (new RegularFileStream ((std::intptr_t) handle, (juce::int64) size.QuadPart));
}

RegularFileStream::~RegularFileStream()
{
    CloseHandle ((HANDLE) handle);
}

int RegularFileStream::read (void* destination, int maximumBytes)
{
    const auto count = juce::jmin ((juce::int64) juce::jmax (0, maximumBytes), size - position);
    if (count <= 0)
        return 0;

    // The 64-bit position is split into two 32-bit halves: 4294967312 (2^32 + 16) gives Offset 16
    // and OffsetHigh 1.
    OVERLAPPED at {};
    at.Offset = (DWORD) (position & 0xffffffff);
    at.OffsetHigh = (DWORD) (position >> 32);

    DWORD got = 0;
    if (! ReadFile ((HANDLE) handle, destination, (DWORD) count, &got, &at) || got == 0)
        return 0;

    position += got;
    return (int) got;
}

} // namespace amp_ui
