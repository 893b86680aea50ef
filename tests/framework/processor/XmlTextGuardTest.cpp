/*
 * Checks which raw texts the guard lets through to the XML parser: what a state writer or an edit
 * by hand gives passes, while text that is malformed, cut short, or carries a document type or
 * CDATA is refused.
 */
#include "framework/processor/XmlTextGuard.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The length goes along with the pointer, so a zero byte inside the text does not shorten what the
// guard is given.
bool safe (const std::string& text)
{
    return amp_ui::XmlTextGuard::isSafeToParse (text.data(), (int) text.size());
}

TEST (XmlTextGuard, AcceptsWhatAStateWriterProduces)
{
    const std::string written = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<QUELLORN_STATE irAPath=\"/home/me/IRs/Gr\xc3\xbcn 2x12.wav\" irBPath=''>"
                                "<PARAM id=\"vesker_gain\" value=\"5.5\"/><!-- tweaked by hand -->"
                                "<PARAM id = \"post_lpf\"\tvalue=\"1e4\" ></PARAM>\r\n"
                                "</QUELLORN_STATE>";
    EXPECT_TRUE (safe (written));
    // The zero byte ends the text, so the control character behind it, which is refused inside a
    // tag, does not matter here.
    EXPECT_TRUE (safe (written + std::string (1, '\0') + "\x01 anything after the end"));
}

TEST (XmlTextGuard, RefusesWhatTheParserCannotSurvive)
{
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

    // The null pointer comes with a size of 4, so the size alone cannot explain the refusal.
    EXPECT_FALSE (amp_ui::XmlTextGuard::isSafeToParse (nullptr, 4));
    EXPECT_FALSE (safe (""));
}

} // namespace
