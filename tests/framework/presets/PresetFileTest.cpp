/*
 * Checks reading, writing and refusing of presets, held either as XML text or as the binary block
 * a plug-in hands to its host. The round-trip tests turn a string or a processor's state into
 * bytes, read them into a PresetFile, then restore its toStateBlock into a fresh processor and
 * look at the parameters. The refusals form a table run by one parameterised test that compares
 * the error message word for word. The size and missing-file checks go through the overload that
 * takes a file.
 */
#include "framework/presets/PresetFile.h"

#include "tests/support/LabelledCases.h"
#include "tests/support/ParameterValues.h"
#include "tests/support/TestAmpProcessor.h"

#include <gtest/gtest.h>

namespace
{
using amp_ui::PresetFile;
using test_support::TestAmpProcessor;

const juce::Identifier stateType { "QUELLORN_STATE" };

const char* const presetText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "\n"
    "<!-- A comment for the reader. -->\n"
    "<QUELLORN_STATE presetName=\"Warm Lead\" irAPath=\"\" irBPath=\"\">\n"
    "  <PARAM id=\"input_gain\" value=\"6.5\"/>\n"
    "  <PARAM id=\"ir_b_stock\" value=\"2\"/>\n"
    "</QUELLORN_STATE>\n";

juce::MemoryBlock bytesOf (const juce::String& text)
{
    // The byte count leaves out the terminating zero, so the image is just what a file with this
    // text would hold.
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

// Takes the bytes as they are, for input that is not valid UTF-8 and so should not pass through a
// juce::String. The length stops at the first zero byte.
juce::MemoryBlock rawBytes (const char* bytes)
{
    return { bytes, std::strlen (bytes) };
}

// xml must be well formed: parseXML gives null otherwise, and the result is dereferenced.
juce::MemoryBlock binaryBlockOf (const juce::String& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml), block);
    return block;
}

juce::Result readImage (const juce::MemoryBlock& image, PresetFile& file)
{
    return PresetFile::read (image.getData(), image.getSize(), stateType, file);
}

// id must name a parameter the processor has; getRawParameterValue gives null for others.
float plain (TestAmpProcessor& processor, const char* id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

void restore (juce::AudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

TEST (PresetFile, TextFormGivesItsNameAndAStateBlockWithoutIt)
{
    PresetFile file;
    ASSERT_TRUE (readImage (bytesOf (presetText), file).wasOk());
    EXPECT_EQ (file.getName(), "Warm Lead");

    const auto block = file.toStateBlock();
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("QUELLORN_STATE"));
    EXPECT_FALSE (xml->hasAttribute (PresetFile::nameAttribute));

    TestAmpProcessor processor;
    restore (processor, block);
    EXPECT_FLOAT_EQ (plain (processor, "input_gain"), 6.5f);
    EXPECT_EQ (plain (processor, "ir_b_stock"), 2.0f);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    EXPECT_FALSE (saved.toString().contains (PresetFile::nameAttribute)) << "the name must not reach the processor's state";
}

TEST (PresetFile, ReadsAStateBlockAsHostsSaveIt)
{
    TestAmpProcessor source;
    test_support::setPlainValue (source, "post_lpf", 7000.0f);
    juce::MemoryBlock block;
    source.getStateInformation (block);

    PresetFile file;
    ASSERT_TRUE (readImage (block, file).wasOk());
    // A host's block carries no preset name, so the name reads back empty and the read still
    // succeeds.
    EXPECT_EQ (file.getName(), "");

    TestAmpProcessor target;
    restore (target, file.toStateBlock());
    EXPECT_EQ (plain (target, "post_lpf"), 7000.0f);
}

TEST (PresetFile, ReadsTextWithAByteOrderMark)
{
    PresetFile file;
    ASSERT_TRUE (readImage (bytesOf (juce::String (juce::CharPointer_UTF8 ("\xef\xbb\xbf")) + presetText), file).wasOk());
    EXPECT_EQ (file.getName(), "Warm Lead");
}

TEST (PresetFile, WrittenTextIsIndentedWithTheNameFirstAndReadsBackTheSameState)
{
    TestAmpProcessor source;
    test_support::setPlainValue (source, "gate_threshold", -55.0f);
    juce::MemoryBlock block;
    source.getStateInformation (block);

    PresetFile file;
    ASSERT_TRUE (PresetFile::fromStateBlock (block, stateType, "Tight & \"Quoted\"", file).wasOk());
    const auto text = file.toText();

    EXPECT_TRUE (text.startsWith ("<?xml"));
    // The name needs escaping for the ampersand and the quotes, and irAPath right after it shows
    // that presetName is the first attribute.
    EXPECT_TRUE (text.contains ("<QUELLORN_STATE presetName=\"Tight &amp; &quot;Quoted&quot;\" irAPath=")) << text;
    EXPECT_TRUE (text.contains ("\n  <PARAM id=\"gate_threshold\" value=\"-55.0\"/>")) << text;

    PresetFile reread;
    ASSERT_TRUE (readImage (bytesOf (text), reread).wasOk());
    EXPECT_EQ (reread.getName(), "Tight & \"Quoted\"");

    TestAmpProcessor target;
    restore (target, reread.toStateBlock());
    EXPECT_EQ (plain (target, "gate_threshold"), -55.0f);
}

TEST (PresetFile, WriteReplacesTheTargetOnlyWhenComplete)
{
    // createTempFile only picks an unused path; the folder is made on the next line.
    const auto folder = juce::File::createTempFile ("ostravel-preset-file-test");
    ASSERT_TRUE (folder.createDirectory());
    const auto target = folder.getChildFile ("Lead.xml");

    PresetFile file;
    ASSERT_TRUE (readImage (bytesOf (presetText), file).wasOk());
    ASSERT_TRUE (file.write (target).wasOk());
    EXPECT_EQ (target.loadFileAsString(), file.toText());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "no temporary file left behind";

    EXPECT_TRUE (file.write (folder.getChildFile ("missing-folder").getChildFile ("Lead.xml")).failed());
    folder.deleteRecursively();
}

struct BadImage
{
    const char* label;
    juce::MemoryBlock image;
    const char* problem;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of BadImage; a
// failing case then prints its label instead of raw bytes.
void PrintTo (const BadImage& c, std::ostream* os) { *os << c.label; }

// Overwrites bytes 4 to 7, the length in the header that copyXmlToBinary writes, lowest byte
// first: 300 = 0x12c is stored as 2c 01 00 00. The block must hold at least 8 bytes; it is taken
// by value, so the caller's own stays unchanged.
juce::MemoryBlock withLengthField (juce::MemoryBlock block, juce::uint32 length)
{
    auto* bytes = static_cast<juce::uint8*> (block.getData());
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = (juce::uint8) (length >> (8 * i));
    return block;
}

class PresetFileRefuses : public ::testing::TestWithParam<BadImage> {};

TEST_P (PresetFileRefuses, ImagesThatAreNoPresetForThisPlugIn)
{
    PresetFile file;
    const auto result = readImage (GetParam().image, file);

    EXPECT_TRUE (result.failed());
    EXPECT_EQ (result.getErrorMessage(), GetParam().problem);
}

// ByLabel is passed as the name generator, and GoogleTest wants unique names of letters, digits
// and underscores. The zero-length entry keeps its marker and its XML, so the length alone has to
// cause the refusal.
INSTANTIATE_TEST_SUITE_P (Images, PresetFileRefuses, ::testing::Values (
    BadImage { "Empty", {}, "empty" },
    BadImage { "PlainText", bytesOf ("just some notes"), "not a preset file" },
    BadImage { "BrokenXml", bytesOf ("<QUELLORN_STATE><PARAM id=\"x\""), "not a preset file" },
    BadImage { "XmlOfAnotherPlugIn", bytesOf ("<OTHER_STATE presetName=\"X\"/>"), "a state of another plug-in" },
    BadImage { "BinaryStateOfAnotherPlugIn", binaryBlockOf ("<OTHER_STATE/>"), "a state of another plug-in" },
    BadImage { "BinaryHeaderWithZeroLength", withLengthField (binaryBlockOf ("<QUELLORN_STATE/>"), 0), "not a preset file" },
    BadImage { "ControlCharacters", bytesOf (juce::String ("<QUELLORN_STATE>") + juce::String::charToString (1) + "</QUELLORN_STATE>"), "not a preset file" },
    BadImage { "MalformedAttributeInAChildTag", bytesOf ("<QUELLORN_STATE><PARAM id=\"cab_bypass\" value\"/></QUELLORN_STATE>"), "not a preset file" },
    BadImage { "InvalidUtf8", rawBytes ("<QUELLORN_STATE presetName=\"\xff\xfe\"/>"), "not a preset file" }),
    test_support::ByLabel {});

TEST (PresetFile, RefusesFilesTooLargeForAPresetWithoutReadingThem)
{
    juce::TemporaryFile temporary (".xml");
    {
        // The inner scope closes the stream, so the byte has reached the file before read looks at
        // the size.
        juce::FileOutputStream stream (temporary.getFile());
        ASSERT_TRUE (stream.openedOk());
        // One byte written at offset maximumSize makes the file one byte longer than that.
        ASSERT_TRUE (stream.setPosition ((juce::int64) PresetFile::maximumSize));  // sparse: no 32 MB written
        stream << "x";
    }

    PresetFile file;
    const auto result = PresetFile::read (temporary.getFile(), stateType, file);
    EXPECT_EQ (result.getErrorMessage(), "too large for a preset");
}

TEST (PresetFile, MissingFileSaysSo)
{
    PresetFile file;
    EXPECT_EQ (PresetFile::read (juce::File ("/no/such/preset.xml"), stateType, file).getErrorMessage(), "no such file");
}

} // namespace
