/*
 * Checks the list of presets, built-in ones held in memory and user ones held as files in a
 * folder, and the operations that apply, save, rename, remove and match them. The fixture gives
 * each test its own temporary folder, two built-in preset texts and a processor, and makeLibrary
 * builds a library over them. Many tests move one parameter, input_gain, to see whether a preset's
 * state arrived. Refused names and foreign files run as tables that compare the folder's contents
 * before and after.
 */
#include "framework/presets/PresetLibrary.h"

#include "tests/support/LabelledCases.h"
#include "tests/support/ParameterValues.h"
#include "tests/support/TestAmpProcessor.h"
#include "tests/support/TestWavFiles.h"

#include <gtest/gtest.h>

namespace
{
using amp_ui::Preset;
using amp_ui::PresetLibrary;
using test_support::TestAmpProcessor;

const juce::Identifier stateType { "QUELLORN_STATE" };

// name goes into the XML unescaped, so it must hold no quote, ampersand or angle bracket. Only
// input_gain is set; the test of matches relies on the other parameters being left out.
juce::String presetText (const juce::String& name, float inputGain)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QUELLORN_STATE presetName=\"" + name + "\" irAPath=\"\" irBPath=\"\">\n"
           "  <PARAM id=\"input_gain\" value=\"" + juce::String (inputGain) + "\"/>\n</QUELLORN_STATE>\n";
}

float inputGain (TestAmpProcessor& processor)
{
    return processor.apvts.getRawParameterValue ("input_gain")->load();
}

juce::StringArray namesOf (const PresetLibrary& library)
{
    juce::StringArray names;
    for (const auto& preset : library.getPresets())
        names.add (preset.name);
    return names;
}

/** Two built-in presets, an empty user folder and a processor to apply them to. */
class PresetLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = juce::File::createTempFile ("ostravel-preset-library-test");
        ASSERT_TRUE (root.createDirectory());
        // Only the path is set. Tests start without the folder, which lets them see whether an
        // operation creates it.
        userFolder = root.getChildFile ("Presets");
        factoryTexts = { presetText ("Clean", 1.0f), presetText ("Crunch", 2.0f) };
    }

    void TearDown() override { root.deleteRecursively(); }

    // Each image is given a pointer into a string held by factoryTexts, so that array must stay
    // alive and unchanged while the pointers are in use.
    PresetLibrary makeLibrary() const
    {
        std::vector<amp_ui::PresetImage> images;
        for (const auto& text : factoryTexts)
            images.push_back ({ text.toRawUTF8(), text.getNumBytesAsUTF8() });
        return { images, userFolder, stateType };
    }

    juce::File writeUserFile (const juce::String& fileName, const juce::String& text) const
    {
        userFolder.createDirectory();
        const auto file = userFolder.getChildFile (fileName);
        file.replaceWithText (text);
        return file;
    }

    /** Every file in the user folder with its bytes, to see that a refused operation changed nothing. */
    std::map<juce::String, juce::MemoryBlock> folderContents() const
    {
        std::map<juce::String, juce::MemoryBlock> contents;
        // Subfolders and hidden files are left out. Indexing the map creates the entry first, so a
        // file of no bytes still appears; a missing folder gives an empty map.
        for (const auto& entry : juce::RangedDirectoryIterator (userFolder, false, "*", juce::File::findFiles | juce::File::ignoreHiddenFiles))
            entry.getFile().loadFileAsData (contents[entry.getFile().getFileName()]);
        return contents;
    }

    // Gives a copy, so the entry stays as it was when the library's list or the file changes
    // later. An unknown name is reported as a failure and yields an empty Preset instead of
    // indexing with -1. ASSERT would not compile here, as it returns without a value.
    Preset userPreset (const PresetLibrary& library, const juce::String& name) const
    {
        const auto index = library.indexOf (name);
        EXPECT_GE (index, 0) << name;
        return index >= 0 ? library.getPresets()[(size_t) index] : Preset {};
    }

    juce::File root, userFolder;
    juce::StringArray factoryTexts;
    // GoogleTest builds the fixture anew for each test, so a value set here does not carry over to
    // the next.
    TestAmpProcessor processor;
};

TEST_F (PresetLibraryTest, ListsBuiltInPresetsInTheirOrderThenUserPresetsByName)
{
    writeUserFile ("b.xml", presetText ("bright", 3.0f));
    writeUserFile ("a10.xml", presetText ("Lead 10", 3.0f));
    writeUserFile ("a9.xml", presetText ("Lead 9", 3.0f));
    writeUserFile ("z.xml", presetText ("Ambient", 3.0f));
    writeUserFile (".hidden.xml", presetText ("Hidden", 3.0f));
    userFolder.getChildFile ("Folder.xml").createDirectory();

    const auto library = makeLibrary();
    // User presets sort by the name inside the file, not the file name, so z.xml comes first. Case
    // is ignored, which puts bright between Ambient and Lead, and digits compare as numbers, so 9
    // comes before 10. The hidden file and the folder named like a preset are skipped.
    EXPECT_EQ (namesOf (library), juce::StringArray ({ "Clean", "Crunch", "Ambient", "bright", "Lead 9", "Lead 10" }));

    const auto& presets = library.getPresets();
    EXPECT_TRUE (presets[0].isFactory());
    // Built-in presets fill indices 0 and 1 in the order of factoryTexts; user presets start at 2,
    // which later tests rely on.
    EXPECT_EQ (presets[1].factoryIndex, 1);
    EXPECT_FALSE (presets[2].isFactory());
    EXPECT_EQ (presets[2].file, userFolder.getChildFile ("z.xml"));
}

TEST_F (PresetLibraryTest, AMissingUserFolderListsOnlyTheBuiltInPresets)
{
    EXPECT_EQ (namesOf (makeLibrary()), juce::StringArray ({ "Clean", "Crunch" }));
}

TEST_F (PresetLibraryTest, ApplyRestoresABuiltInOrAUserPresetIntoTheProcessor)
{
    writeUserFile ("mine.xml", presetText ("Mine", 7.5f));
    const auto library = makeLibrary();

    ASSERT_TRUE (library.apply (library.getPresets()[1], processor).wasOk());
    EXPECT_FLOAT_EQ (inputGain (processor), 2.0f);

    // Looked up as mine although the preset is called Mine: indexOf ignores case.
    ASSERT_TRUE (library.apply (userPreset (library, "mine"), processor).wasOk());
    EXPECT_FLOAT_EQ (inputGain (processor), 7.5f);
}

TEST_F (PresetLibraryTest, AStateFileSavedByAHostIsAPresetNamedAfterItsFile)
{
    test_support::setPlainValue (processor, "input_gain", -3.0f);
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    userFolder.createDirectory();
    userFolder.getChildFile ("Sunday Jam.state").replaceWithData (block.getData(), block.getSize());
    // Set back so that the -3 checked below has to come from the file.
    test_support::setPlainValue (processor, "input_gain", 0.0f);

    const auto library = makeLibrary();
    // The block holds no preset name, so the file name without its extension takes its place.
    const auto preset = userPreset (library, "Sunday Jam");
    ASSERT_TRUE (preset.isReadable());
    ASSERT_TRUE (library.apply (preset, processor).wasOk());
    EXPECT_FLOAT_EQ (inputGain (processor), -3.0f);
}

TEST_F (PresetLibraryTest, SaveAsCreatesTheFolderAndANewPresetThatAppliesBack)
{
    auto library = makeLibrary();
    test_support::setPlainValue (processor, "input_gain", 4.5f);

    Preset saved;
    // Spaces around the name are trimmed, and the library's own list shows the new preset without
    // a call to refresh.
    ASSERT_TRUE (library.saveAs ("  Stage Lead ", processor, &saved).wasOk());
    EXPECT_EQ (saved.name, "Stage Lead");
    EXPECT_EQ (saved.file, userFolder.getChildFile ("Stage Lead.xml"));
    EXPECT_EQ (namesOf (library), juce::StringArray ({ "Clean", "Crunch", "Stage Lead" }));
    EXPECT_TRUE (saved.file.loadFileAsString().contains ("presetName=\"Stage Lead\""));

    test_support::setPlainValue (processor, "input_gain", 0.0f);
    ASSERT_TRUE (library.apply (saved, processor).wasOk());
    EXPECT_FLOAT_EQ (inputGain (processor), 4.5f);
}

TEST_F (PresetLibraryTest, AUserPresetKeepsTheUsersImpulseResponse)
{
    juce::AudioBuffer<float> impulse (1, 64);
    impulse.clear();
    impulse.setSample (0, 0, 1.0f);
    const auto wav = root.getChildFile ("room.wav");
    ASSERT_TRUE (test_support::TestWavFiles::write (wav, impulse, 48000.0));
    processor.prepareToPlay (48000.0, 512);
    processor.getIrLoader().loadFile (amp_dsp::DualIRLoader::A, wav);
    // loadFile can return before the impulse is in place; the wait must succeed before saving, or
    // the preset could miss the file's audio.
    ASSERT_TRUE (processor.getIrLoader().waitUntilLoaded (60000));

    auto library = makeLibrary();
    Preset saved;
    ASSERT_TRUE (library.saveAs ("Room", processor, &saved).wasOk());
    EXPECT_TRUE (saved.file.loadFileAsString().contains ("<IR_AUDIO slot=\"A\"")) << "the file's audio travels with the preset";

    // A second processor starts without the impulse, so its path has to come from the saved
    // preset. The wait after apply is needed because restoring the state starts a load as well.
    TestAmpProcessor other;
    other.prepareToPlay (48000.0, 512);
    ASSERT_TRUE (library.apply (saved, other).wasOk());
    ASSERT_TRUE (other.getIrLoader().waitUntilLoaded (60000));
    EXPECT_EQ (other.getIrLoader().getFilePath (amp_dsp::DualIRLoader::A), wav.getFullPathName());
    EXPECT_TRUE (library.matches (saved, other));
}

TEST_F (PresetLibraryTest, ANameThatIsNoFileNameKeepsItsNameInsideTheFile)
{
    auto library = makeLibrary();

    Preset saved;
    ASSERT_TRUE (library.saveAs ("AC/DC: Back?", processor, &saved).wasOk());
    // The slash, the colon and the question mark each become an underscore; the spaces stay.
    EXPECT_EQ (saved.file, userFolder.getChildFile ("AC_DC_ Back_.xml"));
    EXPECT_EQ (saved.name, "AC/DC: Back?");

    // A new library reads the folder again, so the name must have come from inside the file.
    EXPECT_EQ (makeLibrary().getPresets().back().name, "AC/DC: Back?");
}

TEST_F (PresetLibraryTest, SaveAsNeverWritesOverAFileAlreadyThere)
{
    // This text is no preset, so the name Crunchy is free in the list while the file name is
    // taken; saveAs then has to choose another file name.
    const auto foreign = writeUserFile ("Crunchy.xml", "my own notes");
    auto library = makeLibrary();

    Preset saved;
    ASSERT_TRUE (library.saveAs ("Crunchy", processor, &saved).wasOk());
    EXPECT_EQ (saved.file.getFileName(), "Crunchy (2).xml");
    EXPECT_EQ (foreign.loadFileAsString(), "my own notes");
}

struct RefusedName
{
    const char* label;
    juce::String name;
    const char* problem;
};

void PrintTo (const RefusedName& c, std::ostream* os) { *os << c.label; }

// WithParamInterface adds only the parameter to the existing fixture; TestWithParam would bring in
// a second ::testing::Test base.
class PresetLibraryRefusesName : public PresetLibraryTest,
                                 public ::testing::WithParamInterface<RefusedName> {};

TEST_P (PresetLibraryRefusesName, ForSaveAsAndRenameAndChangesNothing)
{
    writeUserFile ("Mine.xml", presetText ("Mine", 3.0f));
    writeUserFile ("Other.xml", presetText ("Other", 4.0f));
    auto library = makeLibrary();
    // Taken before the calls, so a file added, removed or altered by a refused operation shows as
    // a difference.
    const auto before = folderContents();
    const auto listed = namesOf (library);

    const auto savedAs = library.saveAs (GetParam().name, processor);
    EXPECT_TRUE (savedAs.failed());
    EXPECT_TRUE (savedAs.getErrorMessage().contains (GetParam().problem)) << savedAs.getErrorMessage();

    // Other is renamed, not Mine, so the name MINE in the last case belongs to a different preset.
    const auto renamed = library.rename (userPreset (library, "Other"), GetParam().name);
    EXPECT_TRUE (renamed.failed());
    EXPECT_TRUE (renamed.getErrorMessage().contains (GetParam().problem)) << renamed.getErrorMessage();

    EXPECT_EQ (folderContents(), before);
    EXPECT_EQ (namesOf (library), listed);
}

// The last two names check that clashes are found without regard to case or outer spaces, with
// built-in and user presets alike. The message quotes the name as the existing preset spells it:
// clean is answered with 'Clean'.
INSTANTIATE_TEST_SUITE_P (Names, PresetLibraryRefusesName, ::testing::Values (
    RefusedName { "Empty", "", "needs a name" },
    RefusedName { "TooLong", juce::String::repeatedString ("x", 65), "at most" },
    RefusedName { "ControlCharacter", "Line\nBreak", "control characters" },
    RefusedName { "ABuiltInPresetsName", "clean", "already a preset named 'Clean'" },
    RefusedName { "AnotherUserPresetsName", " MINE ", "already a preset named 'Mine'" }),
    test_support::ByLabel {});

TEST_F (PresetLibraryTest, SaveWritesTheProcessorsStateOverTheUserPresetKeepingItsName)
{
    const auto file = writeUserFile ("Mine.xml", presetText ("Mine", 3.0f));
    auto library = makeLibrary();

    test_support::setPlainValue (processor, "input_gain", -6.0f);
    ASSERT_TRUE (library.save (userPreset (library, "Mine"), processor).wasOk());
    EXPECT_TRUE (file.loadFileAsString().contains ("presetName=\"Mine\""));

    TestAmpProcessor other;
    ASSERT_TRUE (library.apply (userPreset (library, "Mine"), other).wasOk());
    EXPECT_FLOAT_EQ (inputGain (other), -6.0f);
}

TEST_F (PresetLibraryTest, RenameGivesThePresetItsNewNameAndFile)
{
    const auto old = writeUserFile ("Mine.xml", presetText ("Mine", 3.0f));
    auto library = makeLibrary();

    Preset renamed;
    ASSERT_TRUE (library.rename (userPreset (library, "Mine"), "Gig Lead", &renamed).wasOk());
    EXPECT_FALSE (old.exists());
    EXPECT_EQ (renamed.name, "Gig Lead");
    EXPECT_EQ (renamed.file, userFolder.getChildFile ("Gig Lead.xml"));
    EXPECT_EQ (namesOf (library), juce::StringArray ({ "Clean", "Crunch", "Gig Lead" }));

    ASSERT_TRUE (library.apply (renamed, processor).wasOk());
    EXPECT_FLOAT_EQ (inputGain (processor), 3.0f);
}

TEST_F (PresetLibraryTest, RenameToAnotherCaseOfItsOwnNameKeepsTheFile)
{
    const auto file = writeUserFile ("Mine.xml", presetText ("Mine", 3.0f));
    auto library = makeLibrary();

    Preset renamed;
    // The new name differs in case alone, so the clash check must leave out the preset being
    // renamed. One file in the folder means that no numbered second copy was made.
    ASSERT_TRUE (library.rename (userPreset (library, "Mine"), "MINE", &renamed).wasOk());
    EXPECT_EQ (renamed.file, file);
    EXPECT_EQ (renamed.name, "MINE");
    EXPECT_EQ (folderContents().size(), 1u);
}

TEST_F (PresetLibraryTest, RemoveDeletesTheUserPresetsFile)
{
    const auto file = writeUserFile ("Mine.xml", presetText ("Mine", 3.0f));
    auto library = makeLibrary();

    ASSERT_TRUE (library.remove (userPreset (library, "Mine")).wasOk());
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (namesOf (library), juce::StringArray ({ "Clean", "Crunch" }));
}

TEST_F (PresetLibraryTest, BuiltInPresetsCannotBeSavedRenamedOrRemoved)
{
    auto library = makeLibrary();
    const auto clean = library.getPresets()[0];

    // The braces run the three calls in order before the first check.
    for (const auto& result : { library.save (clean, processor), library.rename (clean, "New"), library.remove (clean) })
    {
        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().contains ("built-in preset 'Clean' cannot be changed")) << result.getErrorMessage();
    }

    // A refused call must not leave an empty preset folder behind.
    EXPECT_FALSE (userFolder.exists());
}

struct ForeignFile
{
    const char* label;
    const char* fileName;
    juce::MemoryBlock contents;
    const char* problem;
};

void PrintTo (const ForeignFile& c, std::ostream* os) { *os << c.label; }

juce::MemoryBlock textBytes (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

juce::MemoryBlock binaryStateOf (const juce::String& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml), block);
    return block;
}

class PresetLibraryForeignFile : public PresetLibraryTest,
                                 public ::testing::WithParamInterface<ForeignFile> {};

TEST_P (PresetLibraryForeignFile, IsListedAsUnreadableAndNoOperationTouchesIt)
{
    userFolder.createDirectory();
    const auto file = userFolder.getChildFile (GetParam().fileName);
    // replaceWithData given no bytes deletes the file instead of leaving an empty one, so the
    // empty case needs create.
    ASSERT_TRUE (GetParam().contents.isEmpty() ? file.create().wasOk()
                                               : file.replaceWithData (GetParam().contents.getData(), GetParam().contents.getSize()));
    auto library = makeLibrary();

    ASSERT_EQ (library.getPresets().size(), 3u);
    const auto foreign = library.getPresets()[2];
    EXPECT_FALSE (foreign.isReadable());
    // An unreadable file is listed by its full file name, extension included, and indexOf does not
    // find it even by that name.
    EXPECT_EQ (foreign.name, GetParam().fileName);
    EXPECT_EQ (foreign.problem, GetParam().problem);
    EXPECT_EQ (library.indexOf (GetParam().fileName), -1);

    const auto before = folderContents();
    test_support::setPlainValue (processor, "input_gain", 5.0f);

    // The four operations run in order before the first check; the 5.0 set above shows afterwards
    // that the refused apply left the processor alone.
    for (const auto& result : { library.apply (foreign, processor), library.save (foreign, processor),
                                library.rename (foreign, "Renamed"), library.remove (foreign) })
    {
        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().contains (GetParam().problem)) << result.getErrorMessage();
    }

    EXPECT_EQ (folderContents(), before);
    EXPECT_FLOAT_EQ (inputGain (processor), 5.0f);
}

// The PNG bytes contain zeros, so their count is given: 8 + 4 + 4 = 16. The truncated preset keeps
// 60 characters, 39 of them the first line with its line break, and so ends inside the word
// presetName.
INSTANTIATE_TEST_SUITE_P (Files, PresetLibraryForeignFile, ::testing::Values (
    ForeignFile { "Notes", "notes.txt", textBytes ("remember to restring"), "not a preset file" },
    ForeignFile { "EmptyFile", "empty.xml", {}, "empty" },
    ForeignFile { "BinaryJunk", "cover.png", juce::MemoryBlock ("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "not a preset file" },
    ForeignFile { "TruncatedPreset", "cut.xml", textBytes (presetText ("Cut", 1.0f).substring (0, 60)), "not a preset file" },
    ForeignFile { "AnotherPlugInsXml", "other.xml", textBytes ("<OTHER_STATE presetName=\"Other\"/>"), "a state of another plug-in" },
    ForeignFile { "AnotherPlugInsState", "other.state", binaryStateOf ("<OTHER_STATE/>"), "a state of another plug-in" }),
    test_support::ByLabel {});

TEST_F (PresetLibraryTest, AnEntryWhoseFileWentBadSinceListingIsRefusedAndChangesNothing)
{
    const auto file = writeUserFile ("Mine.xml", presetText ("Mine", 3.0f));
    auto library = makeLibrary();
    const auto mine = userPreset (library, "Mine");
    // mine was copied from the list before this change and still counts as readable, so the
    // operations have to look at the file again.
    file.replaceWithText ("overwritten by hand");
    test_support::setPlainValue (processor, "input_gain", 5.0f);

    const auto applied = library.apply (mine, processor);
    EXPECT_TRUE (applied.failed());
    EXPECT_EQ (applied.getErrorMessage(), "preset 'Mine' cannot be used: not a preset file");
    EXPECT_FLOAT_EQ (inputGain (processor), 5.0f);

    EXPECT_TRUE (library.save (mine, processor).failed());
    // Removal is refused too, so whatever replaced the preset by hand stays on disk.
    EXPECT_TRUE (library.remove (mine).failed());
    EXPECT_EQ (file.loadFileAsString(), "overwritten by hand");

    file.deleteFile();
    EXPECT_EQ (library.apply (mine, processor).getErrorMessage(), "preset 'Mine' cannot be used: no such file");
}

TEST_F (PresetLibraryTest, RefreshSeesFilesAddedAndRemovedOutside)
{
    auto library = makeLibrary();
    const auto file = writeUserFile ("Later.xml", presetText ("Later", 1.0f));

    library.refresh();
    EXPECT_EQ (library.indexOf ("Later"), 2);

    file.deleteFile();
    library.refresh();
    EXPECT_EQ (library.indexOf ("Later"), -1);
}

TEST_F (PresetLibraryTest, SaveAsFailsClearlyWhenTheFolderCannotBeMade)
{
    // A plain file at the folder's path keeps the folder from being created, and saveAs must
    // report that without touching the file.
    userFolder.replaceWithText ("a file where the folder should be");
    auto library = makeLibrary();

    const auto result = library.saveAs ("New", processor);
    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().contains ("cannot create the preset folder")) << result.getErrorMessage();
    EXPECT_EQ (userFolder.loadFileAsString(), "a file where the folder should be");
}

TEST_F (PresetLibraryTest, MatchesWhileTheProcessorHoldsWhatThePresetGaveIt)
{
    // 4.03 is off the 0.1 dB step: the parameter holds 4.0, which still counts as the preset's.
    writeUserFile ("Mine.xml", presetText ("Mine", 4.03f));
    const auto library = makeLibrary();
    const auto mine = userPreset (library, "Mine");
    const auto clean = library.getPresets()[0];

    ASSERT_TRUE (library.apply (mine, processor).wasOk());
    EXPECT_TRUE (library.matches (mine, processor));
    EXPECT_FALSE (library.matches (clean, processor));

    test_support::setPlainValue (processor, "input_gain", 4.5f);
    EXPECT_FALSE (library.matches (mine, processor));

    // Back at 4.0 the preset matches again, so matches goes by the current values and not by
    // whether something was changed since apply.
    test_support::setPlainValue (processor, "input_gain", 4.0f);
    EXPECT_TRUE (library.matches (mine, processor));

    test_support::setPlainValue (processor, "post_lpf", 5000.0f);
    EXPECT_TRUE (library.matches (mine, processor)) << "the preset does not set post_lpf";
}

TEST_F (PresetLibraryTest, ReadStateGivesTheBlockApplyWouldRestore)
{
    const auto library = makeLibrary();
    juce::MemoryBlock state;
    ASSERT_TRUE (library.readState (library.getPresets()[0], state).wasOk());

    // The block goes in without the library's help, so readState has to give a complete state; 1.0
    // is the value in Clean.
    processor.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_FLOAT_EQ (inputGain (processor), 1.0f);
}

} // namespace
