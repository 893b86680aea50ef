#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace amp_ui
{

/** Where and how the standalone application keeps its settings file "Ostravel.settings". */
class StandaloneSettingsOptions
{
public:
    /** On Windows the file lands in the folder "Ostravel" of the user's application-data folder.
        JUCE would put it in "~/.Ostravel" on Linux, so there the folder is named in full: the
        folder "Ostravel" of the user's configuration folder (JUCE's application-data folder,
        "~/.config"). */
    static juce::PropertiesFile::Options create();

    /** The settings file with these options. One that is not safe to read (not a regular file,
        larger than a state saved in it can make it, XML past XmlTextGuard's limits) is left as
        it is: the application starts with default settings and saves none. */
    static std::unique_ptr<juce::PropertiesFile> open();
};

} // namespace amp_ui
