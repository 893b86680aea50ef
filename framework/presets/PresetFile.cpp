/*
 * Turns preset bytes into a checked state tree, and the tree back into text or a state block. The
 * disk reader fetches the image and hands it to the in-memory reader, which finds the XML text,
 * has XmlTextGuard check it, parses it and compares the root tag before it stores the tree in the
 * result. The order matters: the guard has to see the very text the parser gets. fromStateBlock
 * takes a live state through the same checks and adds the name, which toStateBlock strips again.
 */
#include "framework/presets/PresetFile.h"

#include "framework/untrusted/UntrustedFile.h"
#include "framework/untrusted/XmlTextGuard.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>

namespace amp_ui
{

namespace
{
    constexpr juce::uint32 binaryXmlMagic = 0x21324356;
    constexpr size_t binaryXmlHeaderSize = 8;
    constexpr unsigned char utf8ByteOrderMark[] { 0xef, 0xbb, 0xbf };

    struct TextSpan
    {
        const char* text = nullptr;
        size_t size = 0;
    };

    /** The XML text of a file image: the text of a binary state block as far as its header
        vouches for it, else the whole image without a byte-order mark. */
    TextSpan xmlTextOf (const void* data, size_t size)
    {
        const auto* bytes = static_cast<const char*> (data);

        // The size test comes first because the header reads need eight bytes: four for the magic
        // and four for the length at offset 4.
        if (size > binaryXmlHeaderSize && juce::ByteOrder::littleEndianInt (data) == binaryXmlMagic)
        {
            // A length above the int range turns negative in the cast and gives an empty span,
            // which read refuses.
            const auto declaredLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
            if (declaredLength <= 0)
                return {};

            // The header may claim more than the image holds: 108 bytes that declare 500 of text
            // give a span of 100, so it ends with the data.
            return { bytes + binaryXmlHeaderSize, juce::jmin ((size_t) declaredLength, size - binaryXmlHeaderSize) };
        }

        if (size >= sizeof (utf8ByteOrderMark) && std::memcmp (bytes, utf8ByteOrderMark, sizeof (utf8ByteOrderMark)) == 0)
            return { bytes + sizeof (utf8ByteOrderMark), size - sizeof (utf8ByteOrderMark) };

        return { bytes, size };
    }

    juce::Result notAPreset (const juce::String& reason = {})
    {
        return juce::Result::fail (PresetFile::notAPresetText + (reason.isEmpty() ? juce::String() : ": " + reason));
    }
}

juce::Result PresetFile::read (const void* data, size_t size, const juce::Identifier& stateType, PresetFile& result)
{
    if (data == nullptr || size == 0)
        return juce::Result::fail ("empty");

    if (size > maximumSize)
        return juce::Result::fail (tooLargeText);

    const auto span = xmlTextOf (data, size);
    if (span.size == 0)
        return notAPreset();

    // The casts to int fit because maximumSize was enforced above.
    if (const auto verdict = XmlTextGuard::check (span.text, (int) span.size); verdict != XmlTextGuard::Verdict::safe)
        return notAPreset (XmlTextGuard::describe (verdict));

    const auto xml = juce::parseXML (juce::String::fromUTF8 (span.text, (int) span.size));
    if (xml == nullptr)
        return notAPreset();

    if (! xml->hasTagName (stateType.toString()))
        return juce::Result::fail ("a state of another plug-in");

    auto state = juce::ValueTree::fromXml (*xml);
    if (! state.isValid())
        return notAPreset();

    result.state = state;
    return juce::Result::ok();
}

juce::Result PresetFile::read (const juce::File& file, const juce::Identifier& stateType, PresetFile& result)
{
    juce::MemoryBlock image;
    if (const auto refusal = UntrustedFile::read (file, maximumSize, image); refusal != FileRefusal::none)
        return juce::Result::fail (refusal == FileRefusal::tooLarge ? juce::String (tooLargeText) : describe (refusal));

    return read (image.getData(), image.getSize(), stateType, result);
}

juce::Result PresetFile::fromStateBlock (const juce::MemoryBlock& block, const juce::Identifier& stateType,
                                         const juce::String& name, PresetFile& result)
{
    // Reads into a local object, so result keeps its old state when the block is refused.
    PresetFile preset;
    if (read (block.getData(), block.getSize(), stateType, preset).failed())
        return juce::Result::fail ("the plug-in gave no state to save");

    preset.setName (name);
    result = preset;
    return juce::Result::ok();
}

juce::String PresetFile::getName() const
{
    return state.getProperty (nameAttribute).toString().trim();
}

void PresetFile::setName (const juce::String& name)
{
    // ValueTree copies share their data, so the name goes on a fresh copy; setting it in place
    // would rename every PresetFile that holds this tree.
    state = state.createCopy();
    state.setProperty (nameAttribute, name, nullptr);
}

juce::MemoryBlock PresetFile::toStateBlock() const
{
    auto stateOnly = state.createCopy();
    stateOnly.removeProperty (nameAttribute, nullptr);

    juce::MemoryBlock block;
    if (auto xml = stateOnly.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, block);

    return block;
}

juce::String PresetFile::toText() const
{
    const auto xml = state.createXml();
    if (xml == nullptr)
        return {};

    // The name leads the root's attributes, so a reader sees first which preset this is.
    juce::XmlElement document (xml->getTagName());
    if (xml->hasAttribute (nameAttribute))
        document.setAttribute (nameAttribute, xml->getStringAttribute (nameAttribute));

    for (int i = 0; i < xml->getNumAttributes(); ++i)
        if (xml->getAttributeName (i) != nameAttribute)
            document.setAttribute (xml->getAttributeName (i), xml->getAttributeValue (i));

    for (auto* child : xml->getChildIterator())
        document.addChildElement (new juce::XmlElement (*child));

    juce::XmlElement::TextFormat format;
    // A fixed line ending makes the text the same on each platform; write passes no line ending of
    // its own, so this one reaches the file.
    format.newLineChars = "\n";
    return document.toString (format);
}

juce::Result PresetFile::write (const juce::File& target) const
{
    // The target is left alone until the replace step, and the temporary file is removed with its
    // object if either step fails.
    juce::TemporaryFile temporary (target);
    if (! temporary.getFile().replaceWithText (toText(), false, false, nullptr)
        || ! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("cannot write '" + target.getFullPathName() + "'");

    return juce::Result::ok();
}

} // namespace amp_ui
