/*
 * Reads the preset XML files from the source tree, and the parameters held in a saved state block,
 * into maps from parameter ID to value. Both parameterValues overloads end in valuesOf, so a file
 * and a restored state are read by the same rules. Nothing is cached: names and the lookup by name
 * parse the folder again on each call.
 */
#include "tests/support/FactoryPresetFiles.h"

#include <cctype>

namespace test_support
{

namespace
{
    std::vector<std::unique_ptr<juce::XmlElement>> presetDocuments()
    {
        auto files = juce::File (OSTRAVEL_SOURCE_DIR "/product/presets").findChildFiles (juce::File::findFiles, false, "*.xml");
        // The directory scan promises no order of its own; sorting keeps the order of names
        // stable.
        files.sort();

        std::vector<std::unique_ptr<juce::XmlElement>> documents;
        // A file that does not parse is left out without an error.
        for (const auto& file : files)
            if (auto xml = juce::parseXML (file))
                documents.push_back (std::move (xml));

        return documents;
    }

    std::map<std::string, float> valuesOf (const juce::XmlElement& state)
    {
        std::map<std::string, float> values;
        // A missing value reads as 0, and a repeated ID keeps its last value.
        for (auto* parameter : state.getChildWithTagNameIterator ("PARAM"))
            values[parameter->getStringAttribute ("id").toStdString()] = (float) parameter->getDoubleAttribute ("value");
        return values;
    }

    // JUCE's binary XML block: magic, text length, the text.
    std::unique_ptr<juce::XmlElement> xmlOfStateBlock (const juce::MemoryBlock& block)
    {
        if (block.getSize() <= 8 || juce::ByteOrder::littleEndianInt (block.getData()) != 0x21324356)
            return {};

        // The stored length is capped at the bytes that follow the 8-byte header: a 108-byte block
        // claiming 500 is read as 100.
        const auto length = juce::jmin ((size_t) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (block.getData(), 4)), block.getSize() - 8);
        return juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) length));
    }
}

std::vector<std::string> FactoryPresetFiles::names()
{
    std::vector<std::string> names;
    for (const auto& document : presetDocuments())
        names.push_back (document->getStringAttribute ("presetName").toStdString());
    return names;
}

std::map<std::string, float> FactoryPresetFiles::parameterValues (const std::string& presetName)
{
    for (const auto& document : presetDocuments())
        if (document->getStringAttribute ("presetName").toStdString() == presetName)
            return valuesOf (*document);

    return {};
}

std::map<std::string, float> FactoryPresetFiles::parameterValues (const juce::MemoryBlock& stateBlock)
{
    const auto xml = xmlOfStateBlock (stateBlock);
    return xml != nullptr ? valuesOf (*xml) : std::map<std::string, float> {};
}

std::string FactoryPresetFiles::testName (const ::testing::TestParamInfo<std::string>& row)
{
    std::string name;
    // Names differing only in dropped characters collide: "Lead 1" and "Lead-1" both give "Lead1",
    // and GoogleTest needs unique names.
    for (auto c : row.param)
        if (std::isalnum ((unsigned char) c))
            name += c;
    return name;
}

} // namespace test_support
