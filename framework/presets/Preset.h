#pragma once

#include <juce_core/juce_core.h>

namespace amp_ui
{

/** One entry of the preset list: a built-in preset or a file in the user's preset folder.

    An entry is a value: it stays valid while the list changes, and every operation on it checks
    the file again, so an entry for a file that changed or went away gives a clear error.
*/
struct Preset
{
    enum class Source { factory, user };

    juce::String name;        // a readable preset's name; for an unreadable file, its file name
    Source source = Source::factory;
    int factoryIndex = -1;    // position among the built-in presets, -1 for a user preset
    juce::File file;          // the user preset's file; none for a built-in preset
    juce::String problem;     // why the file cannot be used; empty for a readable preset

    bool isReadable() const noexcept { return problem.isEmpty(); }
    bool isFactory() const noexcept { return source == Source::factory; }

    bool operator== (const Preset& other) const
    {
        return source == other.source && factoryIndex == other.factoryIndex && file == other.file;
    }

    bool operator!= (const Preset& other) const { return ! operator== (other); }
};

} // namespace amp_ui
