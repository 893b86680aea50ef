#pragma once

#include "framework/editor/AmpKnobSpec.h"
#include "framework/editor/AmpTheme.h"

#include <vector>

/** What the Ostravel editor shows of its own: title, subtitle, colours and amplifier controls. */
struct VeskerEditorContent
{
    static juce::String title();
    static juce::String subtitle();
    static amp_ui::AmpTheme theme();

    /** The channel choice first, then the five knobs, in panel order. */
    static std::vector<amp_ui::AmpKnobSpec> controls();
};
