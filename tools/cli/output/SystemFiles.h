#pragma once

#include <juce_core/juce_core.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace ostravel_cli
{

/** The few file operations whose calls and error codes differ between platforms. */
struct SystemFiles
{
    /** Creates a file that must not exist yet, for binary writing; null with the error when it cannot. */
    static std::FILE* createNew (const std::filesystem::path& path, std::error_code& error);

    /** Moves the write position of an open file, to any 64-bit offset. */
    static bool seek (std::FILE* file, juce::int64 position);

    /** The reason a user reads for a system error: "permission denied", "no such folder", "disk full"... */
    static juce::String reasonFor (const std::error_code& error);

    /** The same for an errno value of the C library. */
    static juce::String reasonForErrno (int value);
};

} // namespace ostravel_cli
