#include "product/processor/VeskerAmpProcessor.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

namespace
{

struct ScalePoint
{
    std::string label, value;
};

/** The scale points of every parameter in the generated plug-in description, by parameter ID. */
std::map<std::string, std::vector<ScalePoint>> readScalePoints (const juce::File& ttl)
{
    const auto text = ttl.loadFileAsString().toStdString();
    const std::regex parameterBlock { R"(plug:(\w+)\s+a lv2:Parameter\s*;([\s\S]*?)\s\.\n)" };
    const std::regex scalePoint { R"re(rdfs:label "([^"]*)"\s*;\s*rdf:value\s+([^\s;]+))re" };

    std::map<std::string, std::vector<ScalePoint>> points;

    for (std::sregex_iterator block { text.begin(), text.end(), parameterBlock }, end; block != end; ++block)
    {
        const auto body = (*block)[2].str();
        auto& list = points[(*block)[1].str()];

        for (std::sregex_iterator point { body.begin(), body.end(), scalePoint }; point != end; ++point)
            list.push_back ({ (*point)[1].str(), (*point)[2].str() });
    }

    return points;
}

// Hosts send a picked scale point's value as the parameter's plain value, and the processor reads
// a choice's plain value as its index: the two must be the same numbers.
TEST (Lv2Description, EveryChoiceAndSwitchOffersItsIndicesAsScalePoints)
{
    const juce::File ttl { OSTRAVEL_LV2_BUNDLE_DIR "/dsp.ttl" };
    ASSERT_TRUE (ttl.existsAsFile()) << ttl.getFullPathName();
    const auto described = readScalePoints (ttl);

    VeskerAmpProcessor processor;
    auto checked = 0;

    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const auto choices = parameter->getAllValueStrings();
        if (ranged == nullptr || choices.isEmpty())
            continue;

        const auto id = ranged->getParameterID().toStdString();
        SCOPED_TRACE (id);
        const auto found = described.find (id);
        ASSERT_NE (found, described.end());
        ASSERT_EQ (found->second.size(), (size_t) choices.size());

        for (int index = 0; index < choices.size(); ++index)
        {
            EXPECT_EQ (found->second[(size_t) index].label, choices[index].toStdString());
            EXPECT_EQ (found->second[(size_t) index].value, std::to_string (index));
        }

        ++checked;
    }

    // Channel, oversampling factor and filter, the two stock cabinets and the two switches.
    EXPECT_EQ (checked, 7);
}

} // namespace
