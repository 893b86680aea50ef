/*
 * Holds two built-in preset texts in memory and a user folder under a unique temporary path, and
 * makes preset libraries over both. The folder does not exist until writeUserFile creates it, and
 * the destructor deletes the whole temporary root.
 */
#include "tests/support/TestPresets.h"

namespace test_support
{

TestPresets::TestPresets()
    : root (juce::File::createTempFile ("ostravel-stage-presets")),
      userFolder (root.getChildFile ("Presets")),
      factoryTexts { presetText ("Clean", 1.0f), presetText ("Crunch", 2.0f) }
{
}

TestPresets::~TestPresets()
{
    root.deleteRecursively();
}

juce::String TestPresets::presetText (const juce::String& name, float inputGainDb)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QUELLORN_STATE presetName=\"" + name + "\" irAPath=\"\" irBPath=\"\">\n"
           "  <PARAM id=\"input_gain\" value=\"" + juce::String (inputGainDb) + "\"/>\n</QUELLORN_STATE>\n";
}

void TestPresets::writeUserFile (const juce::String& fileName, const juce::String& text) const
{
    userFolder.createDirectory();
    userFolder.getChildFile (fileName).replaceWithText (text);
}

amp_ui::PresetLibrary TestPresets::makeLibrary() const
{
    // The entries point into factoryTexts, so those strings must outlive any use of the pointers.
    // The sizes leave out the terminating null.
    return { { { factoryTexts[0].toRawUTF8(), factoryTexts[0].getNumBytesAsUTF8() },
               { factoryTexts[1].toRawUTF8(), factoryTexts[1].getNumBytesAsUTF8() } },
             userFolder, "QUELLORN_STATE" };
}

} // namespace test_support
