#pragma once

#include "framework/presets/PresetLibrary.h"

namespace test_support
{

/** Presets for the stage bar's tests: two built-in ones, "Clean" (input gain 1 dB) and
    "Crunch" (2 dB), and a user folder of its own, removed again at the end. */
class TestPresets
{
public:
    TestPresets();
    ~TestPresets();

    /** A preset file's text that sets only the input gain. */
    static juce::String presetText (const juce::String& name, float inputGainDb);

    /** Writes a file into the user folder (creating it). */
    void writeUserFile (const juce::String& fileName, const juce::String& text) const;

    amp_ui::PresetLibrary makeLibrary() const;

    const juce::File& getUserFolder() const noexcept { return userFolder; }

    TestPresets (const TestPresets&) = delete;
    TestPresets& operator= (const TestPresets&) = delete;

private:
    juce::File root, userFolder;
    juce::String factoryTexts[2];
};

} // namespace test_support
