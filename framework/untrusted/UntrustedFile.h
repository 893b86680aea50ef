#pragma once

#include "framework/untrusted/FileRefusal.h"

#include <juce_core/juce_core.h>

namespace amp_ui
{

/** The one way a file from outside is read whole: a regular file only (RegularFileStream), and
    no larger than what that kind of file can be. A larger file is refused from its size, before
    any of it is read, and no more is read than the file held when it was opened. */
struct UntrustedFile
{
    /** Fills image with the file's bytes; otherwise leaves it alone and says why not. */
    static FileRefusal read (const juce::File& file, size_t maximumBytes, juce::MemoryBlock& image);

    /** Why the file could not be read, found by opening it as read does (nothing is read). */
    static FileRefusal refusalFor (const juce::File& file);

    /** Whether a reader that parses the file itself (JUCE's settings files) may be given it:
        true when there is no file yet, or a regular file within the limit whose text
        XmlTextGuard passes. */
    static bool isSafeXmlOrAbsent (const juce::File& file, size_t maximumBytes);
};

} // namespace amp_ui
