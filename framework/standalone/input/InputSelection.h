#pragma once

#include "framework/standalone/input/InputChoice.h"

namespace amp_ui
{

/** The input choice as the stage bar offers it; the application's audio side implements it. */
class InputSelection
{
public:
    virtual ~InputSelection() = default;

    /** The open device's active inputs, 0 without a device. */
    virtual int numDeviceInputs() const = 0;

    /** The saved choice, which the device may not be able to play (see InputChoice::playable). */
    virtual InputSource getChosen() const = 0;

    /** Plays and keeps the choice. */
    virtual void choose (InputSource source) = 0;
};

} // namespace amp_ui
