#include "framework/processor/SavedState.h"

#include "framework/processor/StrictNumber.h"
#include "framework/processor/XmlTextGuard.h"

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
        return XmlTextGuard::isSafeToParse (text, juce::jmin (declaredLength, sizeInBytes - binaryXmlHeaderSize));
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
    sanitiseParameters (state.tree, parameters);
    return state;
}

juce::File SavedState::usableImpulseFile (const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return {};

    const juce::File file (path);
    return file.existsAsFile() ? file : juce::File();
}

} // namespace amp_ui
