/*
 * Keeps an in-memory list of built-in and user presets and carries out the operations on them.
 * Reading operations go through load, which parses the preset's image or file afresh and does not
 * rely on the list. The changing ones run in a fixed order: permission and name checks, then the
 * state, then the file, and refresh last, so a refusal comes before anything is written. refresh
 * rebuilds the list from nothing, which ends the life of references and pointers into it; saveAs
 * and rename therefore find their result again by its file.
 */
#include "framework/presets/PresetLibrary.h"

#include "framework/presets/PresetName.h"
#include "framework/presets/UserPresetFolder.h"
#include "framework/processor/AmpPluginProcessorBase.h"

#include <algorithm>
#include <cmath>

namespace amp_ui
{

namespace
{
    juce::String quoted (const juce::String& text)
    {
        return "'" + text + "'";
    }

    // Natural comparison puts "Lead 2" before "Lead 10". The path settles equal names, so the
    // order does not depend on how the directory happens to be iterated.
    bool listsBefore (const Preset& a, const Preset& b)
    {
        if (const auto byName = a.name.compareNatural (b.name, false); byName != 0)
            return byName < 0;

        return a.file.getFullPathName() < b.file.getFullPathName();
    }
}

PresetLibrary::PresetLibrary (std::vector<PresetImage> factoryPresets, juce::File folder, juce::Identifier type)
    : factoryImages (std::move (factoryPresets)), userFolder (std::move (folder)), stateType (std::move (type))
{
    // Runs in the body because it reads the images, the folder and the state type, which must all
    // be set by then.
    refresh();
}

PresetLibrary PresetLibrary::standardFor (const AmpPluginProcessorBase& processor)
{
    return { processor.getFactoryPresets(), UserPresetFolder::standard (processor.getName()), processor.apvts.state.getType() };
}

void PresetLibrary::refresh()
{
    presets.clear();

    for (size_t index = 0; index < factoryImages.size(); ++index)
    {
        Preset preset;
        preset.source = Preset::Source::factory;
        preset.factoryIndex = (int) index;

        PresetFile file;
        if (const auto read = PresetFile::read (factoryImages[index].data, factoryImages[index].size, stateType, file); read.failed())
            preset.problem = read.getErrorMessage();

        // A failed read leaves the file object without a name, so an unreadable or unnamed image
        // at index 0 is listed as "Factory preset 1".
        preset.name = file.getName().isNotEmpty() ? file.getName() : "Factory preset " + juce::String (index + 1);
        presets.push_back (preset);
    }

    std::vector<Preset> userPresets;
    // A folder that does not exist yet simply adds no user presets. The search does not go into
    // subfolders.
    if (userFolder.isDirectory())
        for (const auto& entry : juce::RangedDirectoryIterator (userFolder, false, "*", juce::File::findFiles))
            if (! entry.isHidden())
                userPresets.push_back (userPresetFrom (entry.getFile()));

    std::sort (userPresets.begin(), userPresets.end(), listsBefore);
    presets.insert (presets.end(), userPresets.begin(), userPresets.end());
}

Preset PresetLibrary::userPresetFrom (const juce::File& file) const
{
    Preset preset;
    preset.source = Preset::Source::user;
    preset.file = file;

    PresetFile contents;
    if (const auto read = PresetFile::read (file, stateType, contents); read.failed())
        preset.problem = read.getErrorMessage();

    // A plain saved state dropped into the folder has no name of its own.
    preset.name = contents.getName().isNotEmpty() ? contents.getName() : file.getFileNameWithoutExtension();
    // Showing the extension tells apart unreadable files that share a stem, such as "Lead.xml" and
    // "Lead.wav".
    if (! preset.isReadable())
        preset.name = file.getFileName();

    return preset;
}

// Unreadable entries are passed over, as their names are only file names and they could not be
// applied.
int PresetLibrary::indexOf (const juce::String& name) const
{
    const auto tidied = PresetName::tidy (name);
    const auto found = std::find_if (presets.begin(), presets.end(), [&] (const Preset& preset)
                                     { return preset.isReadable() && preset.name.equalsIgnoreCase (tidied); });

    return found == presets.end() ? -1 : (int) std::distance (presets.begin(), found);
}

juce::Result PresetLibrary::load (const Preset& preset, PresetFile& file) const
{
    juce::Result read = juce::Result::ok();

    if (preset.isFactory())
    {
        // A Preset is a plain value that may outlive the list or be filled in by a caller, so its
        // index is checked before it is used.
        if (preset.factoryIndex < 0 || (size_t) preset.factoryIndex >= factoryImages.size())
            return juce::Result::fail ("there is no built-in preset " + quoted (preset.name));

        const auto& image = factoryImages[(size_t) preset.factoryIndex];
        read = PresetFile::read (image.data, image.size, stateType, file);
    }
    else
    {
        read = PresetFile::read (preset.file, stateType, file);
    }

    if (read.failed())
        return juce::Result::fail ("preset " + quoted (preset.name) + " cannot be used: " + read.getErrorMessage());

    return juce::Result::ok();
}

juce::Result PresetLibrary::readState (const Preset& preset, juce::MemoryBlock& state) const
{
    PresetFile file;
    if (const auto loaded = load (preset, file); loaded.failed())
        return loaded;

    state = file.toStateBlock();
    return juce::Result::ok();
}

juce::Result PresetLibrary::apply (const Preset& preset, juce::AudioProcessor& processor) const
{
    // The state is read in full into a local block first, so a preset that fails to load leaves
    // the processor as it was.
    juce::MemoryBlock state;
    if (const auto read = readState (preset, state); read.failed())
        return read;

    processor.setStateInformation (state.getData(), (int) state.getSize());
    return juce::Result::ok();
}

// Compares the stored preset with the processor's present state in two passes: root properties as
// text, then parameters by normalised value. Both states have been through PresetFile, so their
// properties come from the same kind of XML.
bool PresetLibrary::matches (const Preset& preset, juce::AudioProcessor& processor) const
{
    PresetFile stored, current;
    if (load (preset, stored).failed() || stateOf (processor, {}, current).failed())
        return false;

    const auto& storedState = stored.getState();
    for (int i = 0; i < storedState.getNumProperties(); ++i)
    {
        const auto property = storedState.getPropertyName (i);
        // The name is left out because the current state is taken with an empty one and would
        // otherwise differ from a named preset.
        if (property != juce::Identifier (PresetFile::nameAttribute)
            && storedState[property].toString() != current.getState()[property].toString())
            return false;
    }

    for (auto* processorParameter : processor.getParameters())
        if (auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processorParameter))
        {
            // A parameter without an entry or a value in the preset counts as matching.
            const auto child = storedState.getChildWithProperty ("id", parameter->getParameterID());
            // convertTo0to1 snaps to the parameter's step first: with a range of 0 to 10 in steps
            // of 0.1, a stored 3.04 compares as 0.3. The small tolerance absorbs float rounding.
            if (child.isValid() && child.hasProperty ("value")
                && std::abs (parameter->convertTo0to1 ((float) child["value"]) - parameter->getValue()) > 1.0e-6f)
                return false;
        }

    return true;
}

// The common gate of save, rename and remove. A file that has vanished, or no longer parses as
// this plug-in's state, is refused here and so is neither overwritten nor deleted.
juce::Result PresetLibrary::checkWritable (const Preset& preset) const
{
    if (preset.isFactory())
        return juce::Result::fail ("the built-in preset " + quoted (preset.name) + " cannot be changed; save it under a new name");

    // The file on disk decides, not the list: it may have changed since it was read.
    PresetFile onDisk;
    if (const auto read = PresetFile::read (preset.file, stateType, onDisk); read.failed())
        return juce::Result::fail (quoted (preset.file.getFullPathName()) + " is left as it is: " + read.getErrorMessage());

    return juce::Result::ok();
}

juce::Result PresetLibrary::checkNewName (const juce::String& name, const Preset* renaming) const
{
    if (const auto valid = PresetName::check (name); valid.failed())
        return valid;

    const auto tidied = PresetName::tidy (name);
    // The entry being renamed does not block itself, so "Lead" can become "LEAD". Entries are
    // compared by source, index and file, not by name.
    for (const auto& preset : presets)
        if (preset.isReadable() && preset.name.equalsIgnoreCase (tidied) && (renaming == nullptr || preset != *renaming))
            return juce::Result::fail ("there is already a preset named " + quoted (preset.name));

    return juce::Result::ok();
}

// Passes the processor's state through PresetFile's checks, so a state that could not be read back
// later is refused before it is written.
juce::Result PresetLibrary::stateOf (juce::AudioProcessor& processor, const juce::String& name, PresetFile& file) const
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return PresetFile::fromStateBlock (state, stateType, PresetName::tidy (name), file);
}

juce::File PresetLibrary::newFileFor (const juce::String& name) const
{
    // A free file name: two names can share a file name once the characters files refuse are
    // replaced, and any file already there stays untouched.
    const auto stem = PresetName::fileNameFor (name);
    auto file = userFolder.getChildFile (stem + PresetFile::fileExtension);

    // With "Lead.xml" present the next try is "Lead (2).xml", then "Lead (3).xml", until a name is
    // free.
    for (int number = 2; file.exists(); ++number)
        file = userFolder.getChildFile (stem + " (" + juce::String (number) + ")" + PresetFile::fileExtension);

    return file;
}

juce::Result PresetLibrary::save (const Preset& preset, juce::AudioProcessor& processor)
{
    if (const auto writable = checkWritable (preset); writable.failed())
        return writable;

    PresetFile file;
    if (const auto taken = stateOf (processor, preset.name, file); taken.failed())
        return taken;

    if (const auto written = file.write (preset.file); written.failed())
        return written;

    // The preset argument may refer to an entry of the list, so it must not be used after this
    // call.
    refresh();
    return juce::Result::ok();
}

juce::Result PresetLibrary::saveAs (const juce::String& name, juce::AudioProcessor& processor, Preset* saved)
{
    if (const auto allowed = checkNewName (name, nullptr); allowed.failed())
        return allowed;

    PresetFile file;
    if (const auto taken = stateOf (processor, name, file); taken.failed())
        return taken;

    // The folder is made only once the name and the state have passed, so a refused save does not
    // create it.
    if (! userFolder.isDirectory() && ! userFolder.createDirectory())
        return juce::Result::fail ("cannot create the preset folder " + quoted (userFolder.getFullPathName()));

    const auto target = newFileFor (name);
    if (const auto written = file.write (target); written.failed())
        return written;

    refresh();
    if (saved != nullptr)
        if (const auto* listed = findListed (target))
            *saved = *listed;

    return juce::Result::ok();
}

juce::Result PresetLibrary::rename (const Preset& preset, const juce::String& newName, Preset* renamed)
{
    if (const auto writable = checkWritable (preset); writable.failed())
        return writable;

    if (const auto allowed = checkNewName (newName, &preset); allowed.failed())
        return allowed;

    PresetFile file;
    if (const auto loaded = load (preset, file); loaded.failed())
        return loaded;

    file.setName (PresetName::tidy (newName));

    // The file keeps its place when the new name leads to the same file name; otherwise the new
    // file is complete before the old one goes.
    const auto keepsFile = (PresetName::fileNameFor (newName) + PresetFile::fileExtension).equalsIgnoreCase (preset.file.getFileName());
    const auto target = keepsFile ? preset.file : newFileFor (newName);

    if (const auto written = file.write (target); written.failed())
        return written;

    if (! keepsFile && ! preset.file.deleteFile())
    {
        // Takes the new file back when the old one will not go, so that the preset does not end up
        // in the folder twice.
        target.deleteFile();
        return juce::Result::fail ("cannot remove " + quoted (preset.file.getFullPathName()) + " to rename it");
    }

    refresh();
    if (renamed != nullptr)
        if (const auto* listed = findListed (target))
            *renamed = *listed;

    return juce::Result::ok();
}

juce::Result PresetLibrary::remove (const Preset& preset)
{
    if (const auto writable = checkWritable (preset); writable.failed())
        return writable;

    if (! preset.file.deleteFile())
        return juce::Result::fail ("cannot delete " + quoted (preset.file.getFullPathName()));

    refresh();
    return juce::Result::ok();
}

// The pointer leads into the list and holds until the next refresh; null means the file was not
// listed.
const Preset* PresetLibrary::findListed (const juce::File& file) const
{
    const auto found = std::find_if (presets.begin(), presets.end(), [&] (const Preset& preset) { return preset.file == file; });
    return found == presets.end() ? nullptr : &*found;
}

} // namespace amp_ui
