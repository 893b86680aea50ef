#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace amp_ui
{

/** One learned MIDI controller: a controller number on one channel moves one parameter. */
struct MidiBinding
{
    int channel = 1;        // 1 .. 16
    int controller = 1;     // a control change number that may be learned
    juce::String parameterID;

    bool operator== (const MidiBinding& other) const
    {
        return channel == other.channel && controller == other.controller && parameterID == other.parameterID;
    }
};

/** The learned controllers, at most one parameter per controller and channel, and their form in
    the settings file: <MIDIBINDINGS><BINDING channel="1" controller="11" parameter="..."/>. */
class MidiBindings
{
public:
    /** Bank select (0 and 32), which comes before a program change, and the channel mode
        messages (120 .. 127) are never bound. */
    static bool isLearnable (int controller) noexcept;

    /** Binds the controller (replacing what it moved before); false for a channel outside
        1 .. 16, a controller that is not learnable or an empty parameter. */
    bool bind (int channel, int controller, const juce::String& parameterID);

    void remove (int channel, int controller);
    void clear() { bindings.clear(); }

    const MidiBinding* find (int channel, int controller) const;
    const std::vector<MidiBinding>& all() const noexcept { return bindings; }

    std::unique_ptr<juce::XmlElement> toXml() const;

    /** Reads what toXml wrote; entries that are not valid bindings are left out. */
    static MidiBindings fromXml (const juce::XmlElement* xml);

private:
    std::vector<MidiBinding> bindings;
};

} // namespace amp_ui
