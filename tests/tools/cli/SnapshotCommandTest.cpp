/*
 * Runs the snapshot command in-process and checks the PNG it writes by reading pixels back. Tests
 * reach it through snapshot(), which calls run() for the exit code and error text and then loads
 * the picture from the fixture's temporary folder. Several tests render once with defaults and
 * once with an option, then compare fixed areas. Coordinates and colours are those of the editor's
 * layout, so a control that moves there has to be followed here.
 */
#include "product/processor/VeskerAmpProcessor.h"
#include "tests/support/TestWavFiles.h"
#include "tools/cli/CommandLineTool.h"
#include "tools/cli/StateFile.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <sstream>

namespace
{

const juce::Colour accent { 0xffff7a24 };
const juce::Colour meterTrack { 0xff20242c };

class SnapshotCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile ("ostravel-snapshot-test");
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    // Prepends the command's name, so callers pass what follows it, and replaces lastError on each
    // call. The code is returned unchecked because the rejection test expects failures.
    int run (juce::StringArray arguments)
    {
        std::ostringstream out, err;
        arguments.insert (0, "snapshot");
        const auto code = ostravel_cli::runCommandLine (arguments, out, err);
        lastError = err.str();
        return code;
    }

    // Puts the output path ahead of the options, so "--meter", "-4.5" becomes PNG path, --meter,
    // -4.5. Each call overwrites the same file, but the image is decoded into memory, so earlier
    // results stay usable for comparison.
    juce::Image snapshot (const juce::StringArray& options)
    {
        auto arguments = options;
        arguments.insert (0, png().getFullPathName());
        // EXPECT, because a fatal ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ (run (arguments), 0) << lastError;
        return juce::ImageFileFormat::loadFrom (png());
    }

    juce::File png() const { return folder.getChildFile ("editor.png"); }

    juce::File folder;
    std::string lastError;
};

bool sameArea (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

TEST_F (SnapshotCommandTest, WritesThe940By560EditorWithItsTextRendered)
{
    const auto image = snapshot ({});
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 940);
    EXPECT_EQ (image.getHeight(), 560);
    EXPECT_EQ (image.getPixelAt (5, 70), juce::Colour (0xff171210));

    // One nearly white pixel in the title's area is enough to show that glyphs were drawn, without
    // tying the test to a font's exact shapes.
    auto whitePixels = false;
    for (int y = 10; y < 36 && ! whitePixels; ++y)
        for (int x = 52; x < 200 && ! whitePixels; ++x)
            whitePixels = image.getPixelAt (x, y).getBrightness() > 0.95f;
    EXPECT_TRUE (whitePixels) << "the title's glyphs";
}

TEST_F (SnapshotCommandTest, MeterOptionFillsTheSagBar)
{
    EXPECT_EQ (snapshot ({}).getPixelAt (500, 33), meterTrack);

    const auto full = snapshot ({ "--meter", "-4.5" });
    EXPECT_EQ (full.getPixelAt (500, 33), accent);
    EXPECT_EQ (full.getPixelAt (629, 33), accent);

    // Half of -4.5 must stop the fill halfway along the bar: x = 564 is still lit, 565 is already
    // track.
    const auto half = snapshot ({ "--meter", "-2.25" });
    EXPECT_EQ (half.getPixelAt (564, 33), accent);
    EXPECT_EQ (half.getPixelAt (565, 33), meterTrack);
}

TEST_F (SnapshotCommandTest, SetOptionsReachTheControlsOnTheirOwn)
{
    const auto defaults = snapshot ({});
    const auto pentode = snapshot ({ "--set", "vesker_channel=Pentode" });
    // Areas in 100 % pixels, as x, y, width, height. One must change while the other stays equal,
    // which shows that an option moves its own control and no neighbour.
    const juce::Rectangle<int> preampBox { 38, 173, 126, 30 }, gainKnob { 181, 120, 135, 134 };

    EXPECT_FALSE (sameArea (defaults, pentode, preampBox));
    EXPECT_TRUE (sameArea (defaults, pentode, gainKnob));

    // vesker_channel=1 leaves the box as in the default picture, so the difference in the knob
    // comes from the gain.
    const auto gain = snapshot ({ "--set", "vesker_gain=10", "--set", "vesker_channel=1" });
    EXPECT_FALSE (sameArea (defaults, gain, gainKnob));
    EXPECT_TRUE (sameArea (defaults, gain, preampBox));
}

TEST_F (SnapshotCommandTest, StateOptionRestoresParametersAndTheUserImpulseResponse)
{
    const auto wav = folder.getChildFile ("user cab.wav");
    juce::AudioBuffer<float> impulse (1, 64);
    impulse.clear();
    impulse.setSample (0, 0, 1.0f);
    ASSERT_TRUE (test_support::TestWavFiles::write (wav, impulse, 48000.0));

    const auto state = folder.getChildFile ("saved.state");
    {
        // The processor lives in this block alone, so its settings can reach the snapshots below
        // through the saved file and no other way.
        VeskerAmpProcessor processor;
        auto* channel = processor.apvts.getParameter ("vesker_channel");
        // setValueNotifyingHost takes a normalised 0 to 1 value, hence the conversion from the
        // parameter's own range.
        channel->setValueNotifyingHost (channel->convertTo0to1 (0.0f));
        processor.getIrLoader().loadFile (amp_dsp::DualIRLoader::B, wav);
        ASSERT_TRUE (ostravel_cli::StateFile::save (processor, state).wasOk());
    }

    const auto defaults = snapshot ({});
    const auto restored = snapshot ({ "--state", state.getFullPathName() });
    const juce::Rectangle<int> preampBox { 38, 173, 126, 30 }, statusLineA { 30, 508, 230, 20 }, statusLineB { 680, 508, 230, 20 };

    EXPECT_FALSE (sameArea (defaults, restored, preampBox));
    EXPECT_FALSE (sameArea (defaults, restored, statusLineB));
    EXPECT_TRUE (sameArea (defaults, restored, statusLineA));
}

TEST_F (SnapshotCommandTest, ScaleOptionPaintsTheWholeEditorAfreshAtThatZoom)
{
    // The points are the 100 % ones times 1.5, rounded: background (5, 70) becomes (8, 105). The
    // fill ends at 846.75, so 845 lies inside it and 849 beyond.
    const auto at150 = snapshot ({ "--scale", "1.5", "--meter", "-2.25" });
    ASSERT_TRUE (at150.isValid());
    EXPECT_EQ (at150.getWidth(), 1410);
    EXPECT_EQ (at150.getHeight(), 840);
    EXPECT_EQ (at150.getPixelAt (8, 105), juce::Colour (0xff171210));
    EXPECT_EQ (at150.getPixelAt (845, 50), accent) << "the meter's fill ends at 564.5 x 1.5";
    EXPECT_EQ (at150.getPixelAt (849, 50), meterTrack);

    const auto at75 = snapshot ({ "--scale", "0.75" });
    ASSERT_TRUE (at75.isValid());
    EXPECT_EQ (at75.getWidth(), 705);
    EXPECT_EQ (at75.getHeight(), 420);
    EXPECT_EQ (at75.getPixelAt (4, 52), juce::Colour (0xff171210));
    EXPECT_EQ (at75.getPixelAt (400, 25), meterTrack);

    // Text drawn at the zoomed size has as many fully lit pixels per glyph area as at 100 %,
    // where a stretched bitmap would blur them away.
    const auto litShare = [] (const juce::Image& image, juce::Rectangle<int> area)
    {
        // Dividing the count by the area makes different zooms comparable. The areas match too:
        // 52, 10, 150, 26 times 1.5 is 78, 15, 225, 39.
        auto lit = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                lit += image.getPixelAt (x, y).getBrightness() > 0.95f ? 1 : 0;
        return (double) lit / (area.getWidth() * area.getHeight());
    };
    const auto at100 = snapshot ({});
    EXPECT_NEAR (litShare (at150, { 78, 15, 225, 39 }), litShare (at100, { 52, 10, 150, 26 }), 0.04) << "the title";
}

TEST_F (SnapshotCommandTest, RejectsBadCommandLinesAndValues)
{
    // Code 2 goes with a command line that cannot be accepted as written, such as a missing value
    // or a scale of 0.5 or 2.5. Code 1 goes with a well-formed one whose state file, parameter
    // name or parameter value is refused.
    const std::pair<juce::StringArray, int> cases[] {
        { {}, 2 },
        { { "a.png", "b.png" }, 2 },
        { { "a.png", "--meter" }, 2 },
        { { "a.png", "--state" }, 2 },
        { { "a.png", "--state", "missing.state" }, 1 },
        { { "a.png", "--meter", "loud" }, 2 },
        { { "a.png", "--scale" }, 2 },
        { { "a.png", "--scale", "0.5" }, 2 },
        { { "a.png", "--scale", "2.5" }, 2 },
        { { "a.png", "--scale", "large" }, 2 },
        { { "a.png", "--scale", "nan" }, 2 },
        { { "a.png", "--colour", "red" }, 2 },
        { { "a.png", "--set", "no_such_parameter=1" }, 1 },
        { { "a.png", "--set", "vesker_gain=11" }, 1 },
    };

    for (const auto& [arguments, code] : cases)
    {
        juce::StringArray inFolder;
        for (const auto& argument : arguments)
            inFolder.add (argument.endsWith (".png") || argument.endsWith (".state") ? folder.getChildFile (argument).getFullPathName() : argument);

        EXPECT_EQ (run (inFolder), code) << arguments.joinIntoString (" ");
        EXPECT_FALSE (lastError.empty()) << arguments.joinIntoString (" ");
        EXPECT_FALSE (folder.getChildFile ("a.png").exists()) << arguments.joinIntoString (" ");
    }
}

} // namespace
