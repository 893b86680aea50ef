#pragma once

#include <array>

namespace amp_ui
{

/** The zooms the editor is drawn at, as factors of its natural size. */
struct EditorZoom
{
    static constexpr float minimum = 0.75f;
    static constexpr float maximum = 2.0f;

    /** The zooms the editor's menu offers. */
    static constexpr std::array<float, 5> steps { 0.75f, 1.0f, 1.25f, 1.5f, 2.0f };

    static constexpr bool isInRange (float zoom) { return zoom >= minimum && zoom <= maximum; }
    static constexpr float limited (float zoom) { return zoom < minimum ? minimum : (zoom > maximum ? maximum : zoom); }
};

} // namespace amp_ui
