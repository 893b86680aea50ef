#pragma once

#include "framework/presets/PresetImage.h"

#include <vector>

/** The product's built-in presets: the files of product/presets, embedded in the program. */
struct VeskerFactoryPresets
{
    /** In the order of their file names, which begin with their place in the list. */
    static std::vector<amp_ui::PresetImage> images();
};
