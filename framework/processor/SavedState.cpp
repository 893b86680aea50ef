#include "framework/processor/SavedState.h"

#include "framework/processor/EmbeddedImpulse.h"
#include "framework/processor/StrictNumber.h"
#include "framework/untrusted/XmlTextGuard.h"

#include <algorithm>
#include <vector>

namespace amp_ui
{

namespace
{
    const juce::Identifier paramTag { "PARAM" };
    const juce::Identifier idProperty { "id" };
    const juce::Identifier valueProperty { "value" };

    constexpr juce::uint32 binaryXmlMagic = 0x21324356;
    constexpr int binaryXmlHeaderSize = 8;

    /** The text part of the block, as far as the header vouches for it, must be fit for the parser. */
    bool holdsParsableText (const void* data, int sizeInBytes)
    {
        if (data == nullptr || sizeInBytes <= binaryXmlHeaderSize || juce::ByteOrder::littleEndianInt (data) != binaryXmlMagic)
            return false;

        const auto declaredLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
        if (declaredLength <= 0)
            return false;

        const auto* text = static_cast<const char*> (data) + binaryXmlHeaderSize;
        return XmlTextGuard::check (text, juce::jmin (declaredLength, sizeInBytes - binaryXmlHeaderSize)) == XmlTextGuard::Verdict::safe;
    }

    /** Every parameter ends up with one PARAM child holding a finite value within its range: a
        value that is not a number, or a parameter the block does not mention, keeps what the
        processor has now (the tree replaces the whole state, so a missing child would otherwise
        reset the parameter). */
    void sanitiseParameters (juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& parameters)
    {
        for (auto* processorParameter : parameters.processor.getParameters())
        {
            auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processorParameter);
            if (parameter == nullptr)
                continue;

            const auto& range = parameter->getNormalisableRange();
            const auto current = (double) parameter->convertFrom0to1 (parameter->getValue());
            auto child = tree.getChildWithProperty (idProperty, parameter->getParameterID());

            if (! child.isValid())
            {
                child = juce::ValueTree (paramTag);
                child.setProperty (idProperty, parameter->getParameterID(), nullptr);
                child.setProperty (valueProperty, current, nullptr);
                tree.appendChild (child, nullptr);
            }
            else if (! child.hasProperty (valueProperty))
            {
                continue;  // the tree resets a parameter whose child has no value to its default
            }

            double value = current;
            if (! parseFiniteNumber (child.getProperty (valueProperty).toString(), value))
                value = current;

            child.setProperty (valueProperty, juce::jlimit ((double) range.start, (double) range.end, value), nullptr);
        }
    }

    /** Takes the embedded audio out of the tree, which would otherwise keep it in the parameter
        state and write it again after the slot has changed. The first element for a slot counts. */
    void takeEmbeddedAudio (SavedState& state)
    {
        std::vector<juce::ValueTree> elements;
        for (const auto& child : state.tree)
            if (child.hasType (EmbeddedImpulse::elementType))
                elements.push_back (child);

        for (const auto& element : elements)
            state.tree.removeChild (element, nullptr);

        for (const auto slot : { SavedState::Slot::A, SavedState::Slot::B })
        {
            const auto first = std::find_if (elements.begin(), elements.end(), [slot] (const juce::ValueTree& element)
            {
                return element[EmbeddedImpulse::slotProperty].toString() == SavedState::slotName (slot);
            });

            if (first == elements.end())
                continue;

            auto& embedded = slot == SavedState::Slot::B ? state.irBAudio : state.irAAudio;
            auto audio = std::make_shared<amp_dsp::ImpulseAudio>();

            if (const auto decoded = EmbeddedImpulse::decode (*first, *audio); decoded.wasOk())
                embedded.audio = std::move (audio);
            else
                embedded.refusal = decoded.getErrorMessage();
        }
    }
}

SavedState SavedState::read (const void* data, int sizeInBytes, const juce::AudioProcessorValueTreeState& parameters)
{
    SavedState state;
    if (! holdsParsableText (data, sizeInBytes))
        return state;

    const auto xml = juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (parameters.state.getType().toString()))
        return state;

    state.tree = juce::ValueTree::fromXml (*xml);
    if (! state.tree.isValid())
        return state;

    state.irAPath = state.tree.getProperty (irAPathProperty).toString();
    state.irBPath = state.tree.getProperty (irBPathProperty).toString();
    takeEmbeddedAudio (state);
    sanitiseParameters (state.tree, parameters);
    return state;
}

} // namespace amp_ui
