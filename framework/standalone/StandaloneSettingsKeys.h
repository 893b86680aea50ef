#pragma once

namespace amp_ui::StandaloneSettingsKeys
{

inline constexpr const char* audioSetup = "audioSetup";
inline constexpr const char* upgradedToAsioDefault = "upgradedToAsioDefault";
inline constexpr const char* inputChoice = "inputChoice";

// Written by JUCE's holder; the stage window writes the position and clears the state as
// JUCE's window does.
inline constexpr const char* filterState = "filterState";
inline constexpr const char* windowX = "windowX";
inline constexpr const char* windowY = "windowY";

// The stage bar's own.
inline constexpr const char* midiBindings = "midiBindings";
inline constexpr const char* tunerMutesOutput = "tunerMutesOutput";
inline constexpr const char* currentPreset = "currentPreset";

} // namespace amp_ui::StandaloneSettingsKeys
