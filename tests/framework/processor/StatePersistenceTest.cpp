/*
 * Checks that a saved state, a binary block around XML, brings back parameters, stock cabinets and
 * user impulse files, and that damaged or odd blocks change no more than they may. A test saves
 * one processor or wraps handwritten XML, restores the block, and reads the result from the raw
 * parameter values and from the impulse loader's names, paths and notice. Values that must survive
 * are set before the restore, so that a change to them shows.
 */
#include "tests/support/TestAmpProcessor.h"
#include "tests/support/ParameterValues.h"

#include <gtest/gtest.h>

namespace
{
using test_support::TestAmpProcessor;
using Slot = amp_dsp::DualIRLoader::Slot;

juce::MemoryBlock saveState (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// The parse result is dereferenced unchecked, so the text must be well-formed XML. Malformed text
// has to be put into a block by hand, as in the list of bad blocks below.
juce::MemoryBlock blockFromXml (const juce::String& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml), block);
    return block;
}

void restore (juce::AudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// Reads the value in the parameter's own units, not the 0 to 1 range a host sees. The id must
// exist, as the lookup yields a null pointer for an unknown one.
float plain (TestAmpProcessor& processor, const char* id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

TEST (StatePersistence, SavedBlockIsJucesBinaryXmlWithEmptyPathsAndTheDefaults)
{
    TestAmpProcessor processor;
    const auto block = saveState (processor);

    // Eight header bytes and one closing zero make nine bytes around the text. Stopping here on a
    // shorter block keeps the reads below inside it and the unsigned subtraction of 9 from
    // wrapping.
    ASSERT_GT (block.getSize(), 9u);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    // Read as little-endian, this is the characters VC2! with which the handwritten blocks further
    // down start.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("QUELLORN_STATE"));
    // An absent attribute also reads as an empty string, so only these two checks prove that the
    // empty paths are written.
    EXPECT_TRUE (xml->hasAttribute ("irAPath"));
    EXPECT_TRUE (xml->hasAttribute ("irBPath"));
    EXPECT_EQ (xml->getStringAttribute ("irAPath"), "");
    EXPECT_EQ (xml->getStringAttribute ("irBPath"), "");
    EXPECT_EQ (xml->getChildByAttribute ("id", "post_lpf")->getDoubleAttribute ("value"), 12000.0);
    EXPECT_EQ (xml->getChildByAttribute ("id", "ir_a_stock")->getDoubleAttribute ("value"), 1.0);

    TestAmpProcessor other;
    restore (other, block);
    EXPECT_EQ (plain (other, "post_lpf"), 12000.0f);
    EXPECT_EQ (other.getIrLoader().getSourceName (Slot::A), "1x12 Open Alnico");
    EXPECT_EQ (other.getIrLoader().getSourceName (Slot::B), "1x12 Open Ceramic");
}

TEST (StatePersistence, RoundTripRestoresChangedParametersAndStockChoices)
{
    TestAmpProcessor source;
    test_support::setPlainValue (source, "input_gain", 7.5f);
    // Choice 2 is not slot B's default cabinet, so the name checked at the end can only come from
    // the restored state.
    test_support::setPlainValue (source, "ir_b_stock", 2.0f);
    test_support::setPlainValue (source, "cab_bypass", 1.0f);

    TestAmpProcessor target;
    restore (target, saveState (source));
    EXPECT_FLOAT_EQ (plain (target, "input_gain"), 7.5f);
    EXPECT_EQ (plain (target, "ir_b_stock"), 2.0f);
    EXPECT_EQ (plain (target, "cab_bypass"), 1.0f);
    EXPECT_EQ (target.getIrLoader().getSourceName (Slot::B), "4x12 Closed Heavy");
}

TEST (StatePersistence, BlocksThatAreNotAStateChangeNothing)
{
    // If accepted, this block would set input_gain to 9, so a damaged copy that is read after all
    // shows up in that parameter.
    const auto valid = blockFromXml ("<QUELLORN_STATE irAPath=\"\" irBPath=\"\"><PARAM id=\"input_gain\" value=\"9\"/></QUELLORN_STATE>");
    const auto* validBytes = static_cast<const char*> (valid.getData());

    juce::MemoryBlock wrongMagic (valid), zeroLength (valid);
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    // Bytes 4 to 7 hold the text length, so the new one is written there, in little-endian order
    // on any machine.
    const auto setLength = [] (juce::MemoryBlock& block, juce::uint32 length)
    {
        const auto littleEndian = juce::ByteOrder::swapIfBigEndian (length);
        block.copyFrom (&littleEndian, 4, 4);
    };
    setLength (zeroLength, 0u);

    // The handwritten literals contain zero bytes, so their sizes are given outright: 4 magic
    // bytes, 4 length bytes, the 5 characters of hello and the closing zero make 14. The truncated
    // block keeps 22 bytes of text while its length field still claims all of it.
    const std::vector<std::pair<const char*, juce::MemoryBlock>> cases {
        { "empty", juce::MemoryBlock() },
        { "eight bytes", juce::MemoryBlock (validBytes, 8) },
        { "wrong magic", wrongMagic },
        { "zero length", zeroLength },
        { "truncated", juce::MemoryBlock (validBytes, 30) },
        { "not XML", juce::MemoryBlock ("VC2!\x05\0\0\0hello\0", 14) },
        { "text that is not UTF-8", juce::MemoryBlock ("VC2!\x0a\0\0\0<\xff\xff\xff\xff\xff\xff\xff\xff/\0", 19) },
        { "another root", blockFromXml ("<OTHER_STATE irAPath=\"\"><PARAM id=\"input_gain\" value=\"9\"/></OTHER_STATE>") },
    };

    for (const auto& [name, block] : cases)
    {
        TestAmpProcessor processor;
        test_support::setPlainValue (processor, "ir_a_stock", 2.0f);
        restore (processor, block);
        EXPECT_EQ (plain (processor, "input_gain"), 0.0f) << name;
        EXPECT_EQ (processor.getIrLoader().getSourceName (Slot::A), "4x12 Closed Heavy") << name;
    }
}

TEST (StatePersistence, HostileParameterValuesRestoreOnlyClampedValidNumbers)
{
    TestAmpProcessor processor;
    // Set first so that the entries nan and loud can be seen to leave a value alone. JUCE's own
    // conversion to a number would turn loud into 0.
    test_support::setPlainValue (processor, "output_level", -3.0f);
    test_support::setPlainValue (processor, "gate_threshold", -50.0f);

    restore (processor, blockFromXml (
        "<QUELLORN_STATE>"
        "<PARAM id=\"input_gain\" value=\"1e9\"/>"
        "<PARAM id=\"post_hpf\" value=\"-5\"/>"
        "<PARAM id=\"output_level\" value=\"nan\"/>"
        "<PARAM id=\"gate_threshold\" value=\"loud\"/>"
        "<PARAM id=\"os_factor\" value=\"7\"/>"
        "<PARAM id=\"no_such_parameter\" value=\"1\"/>"
        "</QUELLORN_STATE>"));

    // 1e9 ends at the top of its range, 24, and -5 at the bottom of its own, 40. In the same way 7
    // for os_factor ends at 2.
    EXPECT_EQ (plain (processor, "input_gain"), 24.0f);
    EXPECT_EQ (plain (processor, "post_hpf"), 40.0f);
    EXPECT_EQ (plain (processor, "output_level"), -3.0f) << "a value that is not a number changes nothing";
    EXPECT_EQ (plain (processor, "gate_threshold"), -50.0f);
    EXPECT_EQ (plain (processor, "os_factor"), 2.0f);
}

TEST (StatePersistence, ParametersMissingFromAStateKeepTheirValues)
{
    TestAmpProcessor processor;
    test_support::setPlainValue (processor, "output_level", -3.0f);
    restore (processor, blockFromXml ("<QUELLORN_STATE><PARAM id=\"input_gain\" value=\"5\"/></QUELLORN_STATE>"));

    EXPECT_EQ (plain (processor, "input_gain"), 5.0f);
    EXPECT_EQ (plain (processor, "output_level"), -3.0f);
}

TEST (StatePersistence, UnusablePathsFallBackToTheRestoredStockCabinet)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    const auto missing = folder.getChildFile ("ostravel-no-such-ir.wav");

    // A path that names no file now is kept, so that the session finds the file once it is back.
    struct Case { const char* name; juce::String pathA, pathB; };
    const Case cases[] {
        { "no path attributes", {}, {} },
        { "empty path", "", "" },
        { "a folder and a missing file", folder.getFullPathName(), missing.getFullPathName() },
        { "relative paths", "../../etc/passwd", "cab.wav" },
    };

    for (const auto& c : cases)
    {
        const auto attribute = [] (const char* name, const juce::String& path)
        {
            return path.isEmpty() ? juce::String() : juce::String (name) + "=\"" + path + "\" ";
        };

        TestAmpProcessor processor;
        restore (processor, blockFromXml ("<QUELLORN_STATE " + attribute ("irAPath", c.pathA) + attribute ("irBPath", c.pathB) + ">"
                                          "<PARAM id=\"ir_a_stock\" value=\"2\"/><PARAM id=\"ir_b_stock\" value=\"1\"/>"
                                          "</QUELLORN_STATE>"));
        auto& loader = processor.getIrLoader();
        // Choices 2 and 1 arrive in the same state as the paths. Both names differ from the slots'
        // default cabinets, so the fallback must use the restored choices and not the ones the
        // processor started with.
        EXPECT_EQ (loader.getSourceName (Slot::A), "4x12 Closed Heavy") << c.name;
        EXPECT_EQ (loader.getSourceName (Slot::B), "1x12 Open Alnico") << c.name;
        EXPECT_EQ (loader.getFilePath (Slot::A), c.pathA) << c.name;
        EXPECT_EQ (loader.getFilePath (Slot::B), c.pathB) << c.name;

        // Slot A's notice depends only on whether a path was given: a folder and a relative path
        // both count as a missing file.
        const auto expectedNotice = c.pathA.isEmpty() ? amp_dsp::DualIRLoader::Notice::none : amp_dsp::DualIRLoader::Notice::fileMissing;
        EXPECT_EQ (loader.getStatus (Slot::A).notice, expectedNotice) << c.name;
    }
}

TEST (StatePersistence, AnExistingUserFileIsLoadedAndSavedAgain)
{
    const auto file = juce::File::createTempFile (".wav");
    juce::AudioBuffer<float> impulse (1, 64);
    impulse.clear();
    impulse.setSample (0, 0, 1.0f);
    {
        juce::WavAudioFormat wav;
        // Once created, the writer owns the stream. The enclosing braces destroy it before the
        // restore, which completes the WAV header and closes the file.
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 1, 24, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (impulse, 0, 64);
    }

    TestAmpProcessor processor;
    restore (processor, blockFromXml ("<QUELLORN_STATE irAPath=\"" + file.getFullPathName() + "\"/>"));
    EXPECT_EQ (processor.getIrLoader().getFilePath (Slot::A), file.getFullPathName());
    EXPECT_EQ (processor.getIrLoader().getSourceName (Slot::A), file.getFileName());

    // Two separate saves supply the pointer and the size, so the state must not change between
    // them. Both blocks live until the whole expression ends, after the XML has been read.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saveState (processor).getData(), (int) saveState (processor).getSize());
    EXPECT_EQ (xml->getStringAttribute ("irAPath"), file.getFullPathName());
    file.deleteFile();
}

} // namespace
