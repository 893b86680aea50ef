#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace amp_ui
{

/** Which of the device's inputs the application plays: one of the first two on both outputs,
    or the first two as a stereo pair. */
enum class InputSource
{
    input1,
    input2,
    stereo
};

/** What the application offers for a device with a given number of inputs, what each choice
    plays, and how the choice is kept in the settings (StandaloneSettingsKeys::inputChoice).
    A guitar amplifier plays one input, so Input 1 is the default and stands in for a choice
    that the device cannot give. */
class InputChoice
{
public:
    /** The choices a device with this many inputs allows, in menu order; none without inputs. */
    static std::vector<InputSource> offered (int numDeviceInputs);

    /** The choice itself when the device allows it, else Input 1. */
    static InputSource playable (InputSource wanted, int numDeviceInputs) noexcept;

    /** How many channels the processor receives: 1, 2 for a playable stereo pair, 0 without inputs. */
    static int channelsFed (InputSource wanted, int numDeviceInputs) noexcept;

    /** The device channel the processor's first input takes. */
    static int firstChannel (InputSource wanted, int numDeviceInputs) noexcept;

    static juce::String menuText (InputSource source);

    /** The short form on the stage bar: "In 1", "In 2", "In 1+2". */
    static juce::String shortText (InputSource source);

    /** Why there is nothing to choose. */
    static juce::String noInputReason();

    /** The saved choice; the default when the settings are null, hold none or hold something else. */
    static InputSource load (const juce::PropertySet* settings);
    static void save (juce::PropertySet* settings, InputSource source);
};

} // namespace amp_ui
