#pragma once

#include <juce_core/juce_core.h>

namespace amp_ui
{

/** Why a file from outside was not read, in the words every reader reports it with. */
enum class FileRefusal
{
    none,
    missing,
    folder,
    brokenLink,    // a dangling symbolic link, or one in a loop
    notRegular,    // a FIFO, a device, a socket
    tooLarge,      // larger than the reader's limit; the reader names what the file should have been
    unreadable
};

/** "no such file", "is a folder", "is a link that leads nowhere", "is not a regular file",
    "cannot be read"; empty for none and tooLarge, whose text each reader words itself. */
juce::String describe (FileRefusal refusal);

} // namespace amp_ui
