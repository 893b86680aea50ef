/*
 * Each case puts one hostile entry into a temporary folder of its own, then offers it to the
 * readers: the processor's state, the command line, the preset library and the cabinet loader. The
 * first suite writes regular files whose XML breaks a limit on depth, attributes or elements; the
 * second puts something other than an ordinary small file in the file's place. A refusal is judged
 * by its message or status and by what must stay as it was, such as the input gain, the absent
 * output file and the unloaded impulse.
 */
#include "framework/presets/PresetLibrary.h"
#include "tests/support/CliRun.h"
#include "tests/support/LabelledCases.h"
#include "tests/support/TestAmpProcessor.h"
#include "tests/support/TestWavFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

/* Inputs a hostile or unlucky user can hand to every reader: each must be refused with its
   reason, at once, and change nothing. The large ones are made here when the test runs. */

namespace
{
using test_support::runCli;
using test_support::TestAmpProcessor;

const juce::Identifier stateType { "QUELLORN_STATE" };
constexpr int loadTimeoutMs = 10000;

/** A state whose embedded impulse-response element holds the hostile part. */
std::string stateAround (const std::string& audioAttributes, const std::string& audioContent)
{
    // The state names a cabinet path and sets the input gain to 3 ahead of the hostile element. A
    // reader that applied the part before the fault would therefore show it in the gain or the
    // path.
    return "<QUELLORN_STATE irAPath=\"/nowhere/cab.wav\" irBPath=\"\"><PARAM id=\"input_gain\" value=\"3\"/>"
           "<IR_AUDIO slot=\"A\"" + audioAttributes + ">" + audioContent + "</IR_AUDIO></QUELLORN_STATE>";
}

/** Levels counted from the root: the root and the audio element are the first two. */
std::string nestedLevels (int levels)
{
    // Two levels are already there, so 33 levels take 31 nested elements, one more than the limit
    // of 32 allows. The count must be at least 2.
    return stateAround ("", juce::String::repeatedString ("<a>", levels - 2).toStdString() + juce::String::repeatedString ("</a>", levels - 2).toStdString());
}

std::string manyAttributes (int count)
{
    // The names a0, a1 and so on are all different, because repeated attribute names would break
    // XML for another reason than their number.
    std::string attributes;
    for (int i = 0; i < count; ++i)
        attributes += " a" + std::to_string (i) + "=\"\"";
    return stateAround (attributes, {});
}

std::string manySiblings (int count) { return stateAround ("", juce::String::repeatedString ("<a/>", count).toStdString()); }

// The text goes into the block as it is, without being parsed here, so malformed or oversized XML
// reaches the processor unchanged. The length field counts the closing zero byte: "<A/>" is
// written with length 5.
juce::MemoryBlock binaryStateOf (const std::string& text)
{
    juce::MemoryOutputStream block;
    block.writeInt (0x21324356);
    block.writeInt ((int) text.size() + 1);
    block.write (text.data(), text.size());
    block.writeByte (0);
    return block.getMemoryBlock();
}

float inputGain (TestAmpProcessor& processor) { return processor.apvts.getRawParameterValue ("input_gain")->load(); }

/** A folder of its own for each case, holding the hostile entry and an input for renders. */
class HostileFolder
{
public:
    HostileFolder()
    {
        // JUCE's createTempFile only picks an unused name, so the folder must be created before
        // anything is written into it.
        folder = juce::File::createTempFile ("ostravel-hostile");
        folder.createDirectory();
        // The input shares the folder with the entry, while the preset tests expect the library to
        // list the entry alone.
        input = folder.getChildFile (".input.wav");
        // Ten milliseconds of silence make a valid input, so a failed render points to the state
        // or cabinet and not to the audio.
        juce::AudioBuffer<float> silence (1, 480);
        silence.clear();
        test_support::TestWavFiles::write (input, silence, 48000.0);
    }

    // The false keeps the deletion from following symbolic links, so a link made by a case is
    // removed without touching its target.
    ~HostileFolder() { folder.deleteRecursively (false); }

    juce::File entry() const { return folder.getChildFile ("hostile.xml"); }
    juce::File output() const { return folder.getChildFile (".out.wav"); }

    juce::File folder, input;
};

// ---- Hostile texts: what a state, preset or session file can hold

struct HostileText
{
    std::string label;
    // A function and not a string, so that the texts with a million parts are built only when
    // their case runs and not while the program starts.
    std::function<std::string()> text;
    std::string reason;
};

const HostileText hostileTexts[] {
    { "Nesting33Deep", [] { return nestedLevels (33); }, "nests deeper than 32 levels" },
    { "Nesting100000Deep", [] { return nestedLevels (100000); }, "nests deeper than 32 levels" },
    { "MillionAttributes", [] { return manyAttributes (1000000); }, "has more than 1000 attributes" },
    { "MillionSiblingElements", [] { return manySiblings (1000000); }, "has more than 500 elements" },
};

class HostileStateText : public ::testing::TestWithParam<HostileText>
{
protected:
    void SetUp() override
    {
        text = GetParam().text();
        ASSERT_TRUE (here.entry().replaceWithData (text.data(), text.size()));
    }

    HostileFolder here;
    std::string text;
};

TEST_P (HostileStateText, IsRefusedByTheProcessorAndItsCabinetLoader)
{
    TestAmpProcessor processor;
    // The value is a normalised position between 0 and 1, so the gain it leads to is read back as
    // the reference instead of being assumed.
    processor.apvts.getParameter ("input_gain")->setValueNotifyingHost (0.25f);
    const auto gainBefore = inputGain (processor);

    const auto block = binaryStateOf (text);
    processor.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (inputGain (processor), gainBefore);
    EXPECT_TRUE (processor.getIrLoader().getFilePath (amp_dsp::DualIRLoader::A).isEmpty());
    EXPECT_EQ (processor.getIrLoader().getFileAudio (amp_dsp::DualIRLoader::A), nullptr);
}

TEST_P (HostileStateText, IsRefusedByTheCliStateAndRenderCommands)
{
    const auto shown = runCli ({ "state", here.entry().getFullPathName() });
    EXPECT_EQ (shown.exitCode, 1);
    EXPECT_NE (shown.err.find ("is not an Ostravel state file: " + GetParam().reason), std::string::npos) << shown.err;

    const auto rendered = runCli ({ "render", here.input.getFullPathName(), here.output().getFullPathName(),
                                    "--state", here.entry().getFullPathName(), "--quiet" });
    EXPECT_EQ (rendered.exitCode, 1);
    EXPECT_NE (rendered.err.find (GetParam().reason), std::string::npos) << rendered.err;
    // The refusal must come before the output is opened, so that a failed render leaves no file
    // behind.
    EXPECT_FALSE (here.output().exists());
}

TEST_P (HostileStateText, IsListedAsUnreadableAndCannotBeApplied)
{
    const amp_ui::PresetLibrary library ({}, here.folder, stateType);
    // An assertion that stops the test, because front() on an empty list is undefined.
    ASSERT_EQ (library.getPresets().size(), 1u);
    const auto& listed = library.getPresets().front();
    EXPECT_EQ (listed.problem, juce::String ("not a preset file: " + GetParam().reason));

    TestAmpProcessor processor;
    const auto gainBefore = inputGain (processor);
    // The preset is applied although it is listed with a problem, so apply itself has to refuse it
    // and not rely on its caller to do so.
    const auto applied = library.apply (listed, processor);
    EXPECT_TRUE (applied.failed());
    EXPECT_TRUE (applied.getErrorMessage().contains (GetParam().reason)) << applied.getErrorMessage();
    EXPECT_EQ (inputGain (processor), gainBefore);
}

INSTANTIATE_TEST_SUITE_P (Inputs, HostileStateText, ::testing::ValuesIn (hostileTexts), test_support::ByLabel());

// ---- Hostile entries: what a folder can hold in place of a file

struct HostileEntry
{
    std::string label;
    // Returns false when the entry could not be made, which stops the case in SetUp before an
    // ordinary missing file is tested by mistake.
    std::function<bool (const juce::File& entry)> make;
    std::string reason;
    bool tooLarge = false;       // the reason each reader words itself
    bool listed = true;          // folders are not preset entries
    bool missingCabinet = false; // the cabinet loader reports "missing" rather than "cannot read"
};

bool link (const juce::File& entry, const char* target)
{
    return symlink (target, entry.getFullPathName().toRawUTF8()) == 0;
}

// Several entries would trap a reader that simply opens and reads. Opening a FIFO for reading
// normally blocks until a writer comes, /dev/zero never ends, and the last link points to itself.
// The sparse file claims 2LL << 30, or 2147483648 bytes, one more than a signed 32-bit int can
// hold, yet takes up hardly any disk space.
const HostileEntry hostileEntries[] {
    { "Fifo", [] (const juce::File& e) { return mkfifo (e.getFullPathName().toRawUTF8(), 0600) == 0; }, "is not a regular file" },
    { "LinkToDevZero", [] (const juce::File& e) { return link (e, "/dev/zero"); }, "is not a regular file" },
    { "Sparse2GB", [] (const juce::File& e) { return e.create().wasOk() && truncate (e.getFullPathName().toRawUTF8(), 2LL << 30) == 0; },
      "", true },
    { "FolderNamedLikeAFile", [] (const juce::File& e) { return e.createDirectory().wasOk(); }, "is a folder", false, false },
    { "DanglingLink", [] (const juce::File& e) { return link (e, "/nowhere/at/all.xml"); }, "is a link that leads nowhere", false, true, true },
    { "LinkLoop", [] (const juce::File& e) { return link (e, e.getFullPathName().toRawUTF8()); }, "is a link that leads nowhere", false, true, true },
};

class HostileFileEntry : public ::testing::TestWithParam<HostileEntry>
{
protected:
    void SetUp() override { ASSERT_TRUE (GetParam().make (here.entry())); }

    // The size is the one refusal that the state and preset readers word differently; the other
    // reasons are shared, so they come from the table.
    juce::String stateReason() const
    {
        return GetParam().tooLarge ? juce::String ("is larger than a state can be (32 MB)") : juce::String (GetParam().reason);
    }

    juce::String presetReason() const
    {
        return GetParam().tooLarge ? juce::String ("too large for a preset") : juce::String (GetParam().reason);
    }

    HostileFolder here;
};

TEST_P (HostileFileEntry, IsRefusedByTheCliStateAndRenderCommands)
{
    const auto shown = runCli ({ "state", here.entry().getFullPathName() });
    EXPECT_EQ (shown.exitCode, 1);
    EXPECT_NE (shown.err.find (stateReason().toStdString()), std::string::npos) << shown.err;

    const auto rendered = runCli ({ "render", here.input.getFullPathName(), here.output().getFullPathName(),
                                    "--state", here.entry().getFullPathName(), "--quiet" });
    EXPECT_EQ (rendered.exitCode, 1);
    EXPECT_NE (rendered.err.find (stateReason().toStdString()), std::string::npos) << rendered.err;
    EXPECT_FALSE (here.output().exists());
}

TEST_P (HostileFileEntry, IsListedAsUnreadableAndCannotBeApplied)
{
    const amp_ui::PresetLibrary library ({}, here.folder, stateType);
    ASSERT_EQ (library.getPresets().size(), GetParam().listed ? 1u : 0u);

    // A folder is not listed, so there is no preset to take from the library. This handmade one
    // points at the entry without recording a problem, so apply has to discover it from the file
    // itself.
    amp_ui::Preset preset;
    preset.source = amp_ui::Preset::Source::user;
    preset.file = here.entry();
    preset.name = "hostile";
    if (GetParam().listed)
    {
        preset = library.getPresets().front();
        EXPECT_EQ (preset.problem, presetReason());
    }

    TestAmpProcessor processor;
    const auto gainBefore = inputGain (processor);
    const auto applied = library.apply (preset, processor);
    // Only the end is compared, which leaves apply free to put words of its own in front of the
    // reason.
    EXPECT_TRUE (applied.getErrorMessage().endsWith (presetReason())) << applied.getErrorMessage();
    EXPECT_EQ (inputGain (processor), gainBefore);
}

TEST_P (HostileFileEntry, IsRefusedAsACabinetAtOnce)
{
    const auto rendered = runCli ({ "render", here.input.getFullPathName(), here.output().getFullPathName(),
                                    "--ir-a", here.entry().getFullPathName(), "--quiet" });
    EXPECT_EQ (rendered.exitCode, 1);
    EXPECT_FALSE (here.output().exists());

    // A session naming the entry as its cabinet: the worker reads the path itself.
    TestAmpProcessor processor;
    // The root has no embedded audio, so the path is the only place from which the cabinet could
    // come.
    const auto session = binaryStateOf ("<QUELLORN_STATE irAPath=\"" + here.entry().getFullPathName().toStdString() + "\" irBPath=\"\"/>");
    processor.setStateInformation (session.getData(), (int) session.getSize());
    processor.prepareToPlay (48000.0, 512);
    auto& loader = processor.getIrLoader();
    // The wait has a limit, so a worker stuck on a FIFO or an endless device fails the test after
    // ten seconds. The status is read only afterwards, once the load has come to an end.
    ASSERT_TRUE (loader.waitUntilLoaded (loadTimeoutMs));

    const auto status = loader.getStatus (amp_dsp::DualIRLoader::A);
    // Links that lead nowhere count as a missing file, while an entry that exists but cannot be
    // used counts as unreadable.
    EXPECT_EQ (status.notice, GetParam().missingCabinet ? amp_dsp::DualIRLoader::Notice::fileMissing : amp_dsp::DualIRLoader::Notice::fileUnreadable);
    EXPECT_EQ (loader.getFileAudio (amp_dsp::DualIRLoader::A), nullptr);
    processor.releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Entries, HostileFileEntry, ::testing::ValuesIn (hostileEntries), test_support::ByLabel());

} // namespace
