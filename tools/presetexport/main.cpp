// Makes the host preset files of the built-in presets when the plug-in is built:
//   ostravel-preset-export lv2 DIR    DIR/manifest-presets.ttl, to append to the LV2 bundle's manifest
//   ostravel-preset-export vst3 DIR   DIR/<preset name>.vstpreset, one per preset (older ones removed)
#include "tools/presetexport/FactoryPresetStates.h"
#include "tools/presetexport/Lv2Presets.h"
#include "tools/presetexport/Vst3PresetFile.h"
#include "framework/presets/PresetName.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <set>

namespace
{
    using namespace preset_export;

    // The flags choose UTF-8 without a byte order mark, and "\n" gives the same line endings on
    // each platform.
    juce::Result writeText (const juce::File& file, const juce::String& text)
    {
        return file.replaceWithText (text, false, false, "\n") ? juce::Result::ok()
                                                               : juce::Result::fail ("cannot write " + file.getFullPathName());
    }

    juce::Result exportLv2 (const std::vector<FactoryPresetState>& presets, const juce::File& folder)
    {
        const juce::String pluginUri (JucePlugin_LV2URI);

        // insert reports false for a URI already in the set. The check covers all presets before
        // the write, so a clash leaves an existing manifest as it was.
        std::set<juce::String> uris;
        for (const auto& preset : presets)
            if (! uris.insert (Lv2Presets::presetUri (pluginUri, preset.name)).second)
                return juce::Result::fail ("two presets share the LV2 preset URI of '" + preset.name + "'");

        return writeText (folder.getChildFile ("manifest-presets.ttl"), Lv2Presets::manifestEntries (pluginUri, presets));
    }

    juce::Result exportVst3 (const std::vector<FactoryPresetState>& presets, const juce::File& folder)
    {
        // Removes presets of earlier builds, including renamed ones. It also has to come first for
        // the check below: a file found there then points to a preset of this run with the same
        // file name.
        for (const auto& stale : folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + Vst3PresetFile::fileExtension))
            stale.deleteFile();

        const auto classId = Vst3PresetFile::componentClassId (JucePlugin_ManufacturerCode, JucePlugin_PluginCode);
        for (const auto& preset : presets)
        {
            const auto file = folder.getChildFile (amp_ui::PresetName::fileNameFor (preset.name) + Vst3PresetFile::fileExtension);
            // Asking the file system also finds names that differ only in case where it treats
            // them as equal. Files written before the clash stay in the folder.
            if (file.exists())
                return juce::Result::fail ("two presets share the file name " + file.getFileName());

            const auto bytes = Vst3PresetFile::create (classId, preset.state);
            if (! file.replaceWithData (bytes.getData(), bytes.getSize()))
                return juce::Result::fail ("cannot write " + file.getFullPathName());
        }

        return juce::Result::ok();
    }

    juce::Result run (const juce::String& format, const juce::File& folder)
    {
        // Checked before the folder is made, so a mistyped format creates nothing.
        if (format != "lv2" && format != "vst3")
            return juce::Result::fail ("usage: ostravel-preset-export lv2|vst3 DIR");

        if (! folder.createDirectory())
            return juce::Result::fail ("cannot create " + folder.getFullPathName());

        std::vector<FactoryPresetState> presets;
        // All states are collected before an export begins, so a preset that cannot be applied
        // leaves the files of an earlier run untouched.
        if (const auto collected = collectFactoryPresetStates (presets); collected.failed())
            return collected;

        return format == "lv2" ? exportLv2 (presets, folder) : exportVst3 (presets, folder);
    }
}

int main (int argc, char* argv[])
{
    // JUCE has to be running before the plug-in processors are constructed, and it stays up until
    // main returns.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    // The count of 3 includes the program name. A relative folder is resolved against the working
    // directory, while an absolute path is taken as it is.
    const auto result = argc == 3 ? run (argv[1], juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]))
                                  : juce::Result::fail ("usage: ostravel-preset-export lv2|vst3 DIR");
    if (result.failed())
        std::cerr << "ostravel-preset-export: " << result.getErrorMessage() << std::endl;

    // A nonzero exit code lets the build that runs this tool stop on a failure.
    return result.wasOk() ? 0 : 1;
}
