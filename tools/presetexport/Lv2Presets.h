#pragma once

#include "tools/presetexport/FactoryPresetStates.h"

#include <vector>

namespace preset_export
{

/** The built-in presets as LV2 presets of the plug-in's bundle, for its manifest.ttl.

    Each preset holds its state as JUCE's LV2 wrapper restores it: the plug-in's state block in
    JUCE's text encoding under the wrapper's "StateString" key. The presets sit in the manifest
    itself, as JUCE's own "Default" program does, rather than in a file the manifest points to:
    a host then has them whole as soon as it has read the bundle, also one that never loads a
    preset's further files (jalv's console does not before its preset list was asked for).
*/
struct Lv2Presets
{
    static juce::String manifestEntries (const juce::String& pluginUri, const std::vector<FactoryPresetState>& presets);

    /** <plugin URI>/presets/<the name in lower case, words joined by '-'>. */
    static juce::String presetUri (const juce::String& pluginUri, const juce::String& name);

    /** A Turtle string literal of the text. */
    static juce::String quoted (const juce::String& text);
};

} // namespace preset_export
