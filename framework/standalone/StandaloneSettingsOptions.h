#pragma once

#include <juce_data_structures/juce_data_structures.h>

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
};

} // namespace amp_ui
