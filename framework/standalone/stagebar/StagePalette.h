#pragma once

#include <juce_graphics/juce_graphics.h>

namespace amp_ui::StagePalette
{

// The stage bar and the tuner, in the editor's dark greys; buttons and boxes take the editor's
// own look and feel.
inline const juce::Colour bar { 0xff0f1115 };           // as the editor's header band
inline const juce::Colour panel { 0xff181b21 };         // as the editor's shared panel
inline const juce::Colour border { 0xff303642 };
inline const juce::Colour track { 0xff20242c };         // as the sag meter's track
inline const juce::Colour scale { 0xff4a5260 };
inline const juce::Colour caption { 0xff9aa5b1 };       // as the editor's section captions
inline const juce::Colour dimText { 0xff7d8792 };
inline const juce::Colour brightText { 0xffeef2f6 };
inline const juce::Colour mark { 0xffcfd8e3 };
inline const juce::Colour veil { 0xeb0b0d10 };          // over the editor while the tuner is open

inline const juce::Colour good { 0xff3fbf5f };          // a safe level, a string in tune
inline const juce::Colour warm { 0xffe3b23a };          // a hot level, a string out of tune
inline const juce::Colour over { 0xffe5483a };          // full scale and over
inline const juce::Colour clipOff { 0xff3a2020 };

} // namespace amp_ui::StagePalette
