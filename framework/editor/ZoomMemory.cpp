/*
 * Keeps one zoom factor as settings text, limited when stored and checked again when read.
 */
#include "framework/editor/ZoomMemory.h"

#include "framework/editor/EditorZoom.h"

namespace amp_ui
{

namespace
{
    constexpr const char* zoomKey = "editorZoom";
}

ZoomMemory::ZoomMemory (const juce::File& settingsFile)
    : settings (settingsFile)
{
}

float ZoomMemory::remembered() const
{
    const auto text = settings.getValue (zoomKey).trim();
    const auto zoom = text.getFloatValue();
    // Parsing ignores trailing text, so "1.5x" needs the character test; empty text passes that
    // but reads as 0, out of range.
    return text.containsOnly ("0123456789.") && EditorZoom::isInRange (zoom) ? zoom : 1.0f;
}

void ZoomMemory::remember (float zoom) const
{
    settings.setValue (zoomKey, juce::String (EditorZoom::limited (zoom)));
}

} // namespace amp_ui
