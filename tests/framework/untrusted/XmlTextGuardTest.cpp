/*
 * Texts are passed to the guard's check, which gives a verdict without building a tree.
 * Handwritten and generated states must be accepted, a range of malformed texts refused, and each
 * limit is tried at its last allowed value and one past it. The small builders for nesting,
 * siblings and attributes exist to hit those limits exactly.
 */
#include "framework/untrusted/XmlTextGuard.h"

#include "framework/processor/EmbeddedImpulse.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The length is passed separately, so a zero byte inside the text does not shorten what the guard
// is given.
bool safe (const std::string& text)
{
    return amp_ui::XmlTextGuard::check (text.data(), (int) text.size()) == amp_ui::XmlTextGuard::Verdict::safe;
}

TEST (XmlTextGuard, AcceptsWhatAStateWriterProduces)
{
    // Mixes forms that a writer or a person editing by hand may leave: both kinds of quotes, an
    // empty value, spaces and a tab around attributes, a comment, a two-byte UTF-8 letter and both
    // line endings.
    const std::string written = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<QUELLORN_STATE irAPath=\"/home/me/IRs/Gr\xc3\xbcn 2x12.wav\" irBPath=''>"
                                "<PARAM id=\"vesker_gain\" value=\"5.5\"/><!-- tweaked by hand -->"
                                "<PARAM id = \"post_lpf\"\tvalue=\"1e4\" ></PARAM>\r\n"
                                "</QUELLORN_STATE>";
    EXPECT_TRUE (safe (written));
    // Text ends at the first zero byte, so the control character behind it does not matter,
    // although one inside a tag is refused.
    EXPECT_TRUE (safe (written + std::string (1, '\0') + "\x01 anything after the end"));
}

TEST (XmlTextGuard, AcceptsAStateCarryingImpulseResponseAudio)
{
    amp_dsp::ImpulseAudio audio;
    audio.samples.setSize (2, 96000);
    audio.sampleRate = 48000.0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 96000; ++i)
            audio.samples.setSample (c, i, std::sin ((float) i * 0.37f + (float) c) * std::exp ((float) -i / 8000.0f));

    juce::ValueTree state ("QUELLORN_STATE");
    state.setProperty ("irAPath", "/home/me/IRs/room.wav", nullptr);
    state.appendChild (amp_ui::EmbeddedImpulse::encode ("A", audio), nullptr);
    EXPECT_TRUE (safe (state.toXmlString (juce::XmlElement::TextFormat().singleLine()).toStdString()));
}

TEST (XmlTextGuard, RefusesTextLongerThanAnyState)
{
    // The markup around the value takes 9 bytes, so the first text is 11 bytes below the maximum.
    // The second has 40 more and ends up 29 above it.
    const std::string longest (amp_ui::XmlTextGuard::maximumTextBytes - 20, 'A');
    EXPECT_TRUE (safe ("<A b=\"" + longest + "\"/>"));
    EXPECT_FALSE (safe ("<A b=\"" + longest + longest.substr (0, 40) + "\"/>"));
}

TEST (XmlTextGuard, RefusesWhatTheParserCannotSurvive)
{
    // Every text is short and shallow, so none of them can be refused for its size, depth or
    // counts.
    const std::pair<const char*, std::string> cases[] {
        { "a character the tag does not expect", "<A><B ?/></A>" },
        { "a control character", "<A><PARAM i\x01\x01 value=\"1\"/></A>" },
        { "an attribute without a value", "<A><B c/></A>" },
        { "an unquoted value", "<A><B c=1/></A>" },
        { "an unterminated value", "<A><B c=\"1/></A>" },
        { "a tag without a name", "<A>< /></A>" },
        { "a malformed closing tag", "<A></A x>" },
        { "a document type with entities", "<!DOCTYPE A [<!ENTITY e \"<B/>\">]><A>&e;</A>" },
        { "CDATA", "<A><![CDATA[x]]></A>" },
        { "an unterminated comment", "<A><!-- </A>" },
        { "an unterminated declaration", "<?xml version=\"1.0\"" },
        { "text that is not UTF-8", "<A b=\"\xff\xfe\"/>" },
        { "a tag cut off at the end", "<A><PARAM id=\"x\"" },
    };

    for (const auto& [name, text] : cases)
        EXPECT_FALSE (safe (text)) << name;

    // A null pointer must be caught even when the length claims there are bytes to read.
    EXPECT_EQ (amp_ui::XmlTextGuard::check (nullptr, 4), amp_ui::XmlTextGuard::Verdict::malformed);
    EXPECT_FALSE (safe (""));
}

// An innermost element adds a level of its own: 31 levels around "<A/>" are 32 deep.
std::string nested (int levels, const std::string& innermost = {})
{
    return juce::String::repeatedString ("<A>", levels).toStdString() + innermost + juce::String::repeatedString ("</A>", levels).toStdString();
}

// The root counts as an element, so 500 elements are the root and 499 children.
std::string siblings (int elements) { return "<A>" + juce::String::repeatedString ("<B/>", elements - 1).toStdString() + "</A>"; }

std::string attributes (int count)
{
    std::string text = "<A";
    for (int i = 0; i < count; ++i)
        text += " n" + std::to_string (i) + "='1'";
    return text + "/>";
}

TEST (XmlTextGuard, TakesTextUpToEachLimitAndRefusesItPastTheLimitWithTheReason)
{
    using Verdict = amp_ui::XmlTextGuard::Verdict;
    using Guard = amp_ui::XmlTextGuard;

    // The limits come from the guard, but the reasons spell out 32, 500 and 1000. Changing a limit
    // therefore means changing its text here as well.
    const struct
    {
        const char* name;
        std::string atLimit, pastLimit;
        Verdict verdict;
        const char* reason;
    } cases[] {
        { "depth", nested (Guard::maximumDepth), nested (Guard::maximumDepth + 1), Verdict::tooDeep, "nests deeper than 32 levels" },
        { "depth of an empty element", nested (Guard::maximumDepth - 1, "<A/>"), nested (Guard::maximumDepth, "<A/>"),
          Verdict::tooDeep, "nests deeper than 32 levels" },
        { "elements", siblings (Guard::maximumElements), siblings (Guard::maximumElements + 1), Verdict::tooManyElements, "has more than 500 elements" },
        { "attributes", attributes (Guard::maximumAttributes), attributes (Guard::maximumAttributes + 1), Verdict::tooManyAttributes,
          "has more than 1000 attributes" },
    };

    for (const auto& c : cases)
    {
        EXPECT_TRUE (safe (c.atLimit)) << c.name;
        EXPECT_EQ (Guard::check (c.pastLimit.data(), (int) c.pastLimit.size()), c.verdict) << c.name;
        EXPECT_EQ (Guard::describe (c.verdict), c.reason) << c.name;
    }
}

} // namespace
