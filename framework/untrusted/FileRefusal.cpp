/*
 * Maps a refusal to fixed wording through a single switch.
 */
#include "framework/untrusted/FileRefusal.h"

namespace amp_ui
{

juce::String describe (FileRefusal refusal)
{
    switch (refusal)
    {
        case FileRefusal::missing:    return "no such file";
        case FileRefusal::folder:     return "is a folder";
        case FileRefusal::brokenLink: return "is a link that leads nowhere";
        case FileRefusal::notRegular: return "is not a regular file";
        case FileRefusal::unreadable: return "cannot be read";
        // These are listed instead of using a default label, so compilers that warn about
        // unhandled enumerators can point out a new one.
        case FileRefusal::none:
        case FileRefusal::tooLarge:   break;
    }

    return {};
}

} // namespace amp_ui
