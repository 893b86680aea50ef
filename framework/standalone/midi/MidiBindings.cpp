/*
 * Keeps the learned controllers in a vector and converts them to and from XML. Both learning and
 * loading add entries through bind(), so its checks and its replacing of earlier entries hold for
 * stored data as well. Lookups are linear searches by channel and controller.
 */
#include "framework/standalone/midi/MidiBindings.h"

#include <algorithm>

namespace amp_ui
{

namespace
{
    constexpr const char* rootTag = "MIDIBINDINGS";
    constexpr const char* bindingTag = "BINDING";
    constexpr const char* channelAttribute = "channel";
    constexpr const char* controllerAttribute = "controller";
    constexpr const char* parameterAttribute = "parameter";

    constexpr int bankSelect = 0, bankSelectFine = 32, firstChannelModeMessage = 120;
}

bool MidiBindings::isLearnable (int controller) noexcept
{
    // This leaves 1 to 31 and 33 to 119.
    return controller > bankSelect && controller < firstChannelModeMessage && controller != bankSelectFine;
}

bool MidiBindings::bind (int channel, int controller, const juce::String& parameterID)
{
    if (channel < 1 || channel > 16 || ! isLearnable (controller) || parameterID.isEmpty())
        return false;

    // Removing first keeps the channel and controller pair unique. The new entry goes to the end,
    // so binding a controller again changes its place in all().
    remove (channel, controller);
    bindings.push_back ({ channel, controller, parameterID });
    return true;
}

void MidiBindings::remove (int channel, int controller)
{
    bindings.erase (std::remove_if (bindings.begin(), bindings.end(), [&] (const MidiBinding& binding)
                                    { return binding.channel == channel && binding.controller == controller; }),
                    bindings.end());
}

// The pointer leads into the vector, so it must not be kept across a bind, remove or clear.
const MidiBinding* MidiBindings::find (int channel, int controller) const
{
    const auto found = std::find_if (bindings.begin(), bindings.end(), [&] (const MidiBinding& binding)
                                     { return binding.channel == channel && binding.controller == controller; });
    return found != bindings.end() ? &*found : nullptr;
}

std::unique_ptr<juce::XmlElement> MidiBindings::toXml() const
{
    auto xml = std::make_unique<juce::XmlElement> (rootTag);
    for (const auto& binding : bindings)
    {
        auto* child = xml->createNewChildElement (bindingTag);
        child->setAttribute (channelAttribute, binding.channel);
        child->setAttribute (controllerAttribute, binding.controller);
        child->setAttribute (parameterAttribute, binding.parameterID);
    }
    return xml;
}

MidiBindings MidiBindings::fromXml (const juce::XmlElement* xml)
{
    MidiBindings result;
    // Null or foreign XML gives an empty set of bindings.
    if (xml == nullptr || ! xml->hasTagName (rootTag))
        return result;

    for (const auto* child : xml->getChildWithTagNameIterator (bindingTag))
    {
        const auto channel = child->getStringAttribute (channelAttribute);
        const auto controller = child->getStringAttribute (controllerAttribute);
        // The length limit keeps the numbers small enough for an int; bind() then checks the real
        // ranges, so 999 passes here and is refused there. A missing attribute reads as empty
        // text, passes the digit test, becomes 0 and is refused too. Of two entries for one
        // controller, the later wins.
        if (channel.containsOnly ("0123456789") && controller.containsOnly ("0123456789") && channel.length() <= 3 && controller.length() <= 3)
            result.bind (channel.getIntValue(), controller.getIntValue(), child->getStringAttribute (parameterAttribute));
    }

    return result;
}

} // namespace amp_ui
