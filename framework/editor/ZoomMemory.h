#pragma once

#include "framework/editor/EditorSettingsFile.h"

namespace amp_ui
{

/** The zoom a user last gave an editor, which new editors open at, in the application and in
    every plug-in host alike. */
class ZoomMemory
{
public:
    explicit ZoomMemory (const juce::File& settingsFile);

    /** The zoom remembered; 1 when there is none or it is out of range. */
    float remembered() const;

    void remember (float zoom) const;

private:
    const EditorSettingsFile settings;
};

} // namespace amp_ui
