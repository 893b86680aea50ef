#pragma once

#include "framework/presets/Preset.h"
#include "framework/presets/PresetFile.h"
#include "framework/presets/PresetImage.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace amp_ui
{

class AmpPluginProcessorBase;

/** The presets a user can choose from: the product's built-in presets, then the preset files in
    the user's folder, and what can be done with them.

    The list is factory presets in their built-in order, then user presets sorted by name (case
    and numbers compared the way people read them), then by file name; it is read at
    construction and again by refresh() and after every successful operation, and stays as it is
    otherwise, so an index into it (a menu item, a MIDI program number) is stable until then.

    Every file in the user folder is listed, except hidden files and folders; one that is not a
    preset for this plug-in is listed as unreadable with the reason, and no operation ever
    writes over or deletes such a file. Every operation checks its preset again on disk and
    either succeeds or changes nothing, and its result says why it failed.

    For a preset menu: the menu lists getPresets() (isFactory() tells the two groups apart, and
    an unreadable entry can be shown greyed out with its problem); previous and next are the
    neighbouring indices; MIDI program n is getPresets()[n]; matches() drives a modified marker;
    save, saveAs, rename and remove refresh the list and hand back the preset they made.

    The library does file work: use it on the message thread, never on the audio thread.
*/
class PresetLibrary
{
public:
    /** The built-in presets are complete preset file images; the folder need not exist yet
        (saving creates it); the state type is the root tag of the processor's state. */
    PresetLibrary (std::vector<PresetImage> factoryPresets, juce::File userFolder, juce::Identifier stateType);

    /** The product's built-in presets and the user's standard preset folder for the processor's product. */
    static PresetLibrary standardFor (const AmpPluginProcessorBase& processor);

    const std::vector<Preset>& getPresets() const noexcept { return presets; }
    const juce::File& getUserFolder() const noexcept { return userFolder; }

    /** Reads the user folder again. */
    void refresh();

    /** The index of the first readable preset of this name (case ignored), or -1. */
    int indexOf (const juce::String& name) const;

    /** Restores the preset's state into the processor, as a host restores a saved state. */
    juce::Result apply (const Preset& preset, juce::AudioProcessor& processor) const;

    /** The preset's state block without its name, as apply hands it to the processor; for
        keeping settings aside (A/B, undo). */
    juce::Result readState (const Preset& preset, juce::MemoryBlock& state) const;

    /** Whether the processor holds what applying the preset would give it: every parameter the
        preset sets at the value it would take (after the parameter's own step), and the same
        impulse-response paths. False for a preset that cannot be read. A preset menu shows its
        modified marker while this is false for the current preset. */
    bool matches (const Preset& preset, juce::AudioProcessor& processor) const;

    /** Writes the processor's present state over a readable user preset, keeping its name. */
    juce::Result save (const Preset& preset, juce::AudioProcessor& processor);

    /** Stores the processor's present state as a new user preset; fails for a name that is not
        valid (PresetName::check) or that a preset in the list already has. The new preset,
        when there is one, goes to saved. */
    juce::Result saveAs (const juce::String& name, juce::AudioProcessor& processor, Preset* saved = nullptr);

    /** Gives a readable user preset another name; the same rules for the name as saveAs. */
    juce::Result rename (const Preset& preset, const juce::String& newName, Preset* renamed = nullptr);

    /** Deletes a readable user preset's file. */
    juce::Result remove (const Preset& preset);

private:
    juce::Result load (const Preset& preset, PresetFile& file) const;
    juce::Result checkWritable (const Preset& preset) const;
    juce::Result checkNewName (const juce::String& name, const Preset* renaming) const;
    juce::Result stateOf (juce::AudioProcessor& processor, const juce::String& name, PresetFile& file) const;
    juce::File newFileFor (const juce::String& name) const;
    Preset userPresetFrom (const juce::File& file) const;
    const Preset* findListed (const juce::File& file) const;

    std::vector<PresetImage> factoryImages;
    juce::File userFolder;
    juce::Identifier stateType;
    std::vector<Preset> presets;
};

} // namespace amp_ui
