#pragma once

#include <cstddef>

namespace amp_ui
{

/** A preset file built into the program: the complete file image, living as long as the program. */
struct PresetImage
{
    const void* data = nullptr;
    size_t size = 0;
};

} // namespace amp_ui
