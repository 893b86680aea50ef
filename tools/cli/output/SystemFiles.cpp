/*
 * Turns errno values into short reasons for messages, for the reasonFor of each platform to share.
 */
#include "tools/cli/output/SystemFiles.h"

#include <cerrno>
#include <cstring>

namespace ostravel_cli
{

juce::String SystemFiles::reasonForErrno (int value)
{
    switch (value)
    {
        case EACCES: case EPERM:   return "permission denied";
        case ENOENT: case ENOTDIR: return "no such folder";
        case ENOSPC:               return "disk full";
        case EROFS:                return "read-only file system";
        case EISDIR:               return "is a folder";
        // Lower case lets the system's text follow a colon: "Input/output error" becomes
        // "input/output error".
        default:                   return juce::String (std::strerror (value)).toLowerCase();
    }
}

} // namespace ostravel_cli
