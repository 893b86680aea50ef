/*
 * Drives a preset session over a real folder of files, a processor and an undo history, and checks
 * what the user would notice: the current name, the input gain, the modified mark and the files
 * left on disk. Each preset stores a different input gain, so that one parameter tells which
 * preset was applied. The fixture's list is Clean 0, Crunch 1, Lead 2 and notes.txt 3, and the
 * tests choose by these indices. The current name also goes into the settings, from which a later
 * session picks it up.
 */
#include "framework/standalone/stagebar/PresetSession.h"
#include "framework/standalone/StandaloneSettingsKeys.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ParameterValues.h"
#include "tests/support/TestAmpProcessor.h"
#include "tests/support/TestPresets.h"

#include <gtest/gtest.h>

namespace
{

using amp_ui::PresetSession;

/** Two built-in presets ("Clean", input gain 1 dB, and "Crunch", 2 dB), a user folder with
    "Lead" (3 dB) and a file that is no preset, and a session over them. */
class PresetSessionTest : public ::testing::Test
{
protected:
    PresetSessionTest()
    {
        presetFiles.writeUserFile ("Lead.xml", test_support::TestPresets::presetText ("Lead", 3.0f));
        presetFiles.writeUserFile ("notes.txt", "not a preset");
        // The library was built by its member initialiser, before these two files were written, so
        // the folder has to be read again.
        library.refresh();
    }

    float inputGain() { return processor.apvts.getRawParameterValue ("input_gain")->load(); }
    // Gives an empty string while no preset is current, so a test can compare names without
    // unwrapping the optional.
    juce::String currentName() { return session->getCurrent().has_value() ? session->getCurrent()->name : juce::String(); }

    juce::StringArray names()
    {
        juce::StringArray list;
        for (const auto& preset : session->getPresets())
            list.add (preset.name);
        return list;
    }

    // The declaration order matters: the library is made from the preset files, and the session
    // takes the processor, library, history and settings. Being last, the session is also
    // destroyed first, while the objects handed to it still exist.
    test_support::TestPresets presetFiles;
    const juce::File& userFolder = presetFiles.getUserFolder();
    amp_ui::PresetLibrary library = presetFiles.makeLibrary();
    test_support::TestAmpProcessor processor;
    amp_ui::ControlHistory history { processor };
    juce::PropertySet settings;
    std::unique_ptr<PresetSession> session = std::make_unique<PresetSession> (processor, library, history, &settings);
};

TEST_F (PresetSessionTest, ChoosingAPresetAppliesItAsOneUndoStep)
{
    // The built-in presets come before the user's files, and a file that cannot be read as a
    // preset is still listed.
    ASSERT_EQ (names(), (juce::StringArray { "Clean", "Crunch", "Lead", "notes.txt" }));
    EXPECT_FALSE (session->getCurrent().has_value());

    ASSERT_TRUE (session->choose (1).wasOk());
    EXPECT_EQ (currentName(), "Crunch");
    EXPECT_FLOAT_EQ (inputGain(), 2.0f);
    EXPECT_FALSE (session->isModified());
    EXPECT_EQ (settings.getValue (amp_ui::StandaloneSettingsKeys::currentPreset), "Crunch");

    // One undo goes from 2 dB straight back to the starting 0 dB, so applying the preset took a
    // single step.
    history.undo();
    EXPECT_FLOAT_EQ (inputGain(), 0.0f);
}

TEST_F (PresetSessionTest, RefusesWhatIsNotAReadablePresetAndChangesNothing)
{
    session->choose (0);
    // -1 and 4 lie just outside the list of four; 3 is inside it but is notes.txt, which fails on
    // reading.
    for (const auto index : { -1, 4, 3 })
    {
        SCOPED_TRACE (index);
        EXPECT_TRUE (session->choose (index).failed());
        EXPECT_EQ (currentName(), "Clean");
        EXPECT_FLOAT_EQ (inputGain(), 1.0f);
    }
}

TEST_F (PresetSessionTest, PreviousAndNextGoRoundTheReadablePresets)
{
    session->step (+1);
    EXPECT_EQ (currentName(), "Clean") << "without a preset, next is the first";
    session->step (+1);
    session->step (+1);
    EXPECT_EQ (currentName(), "Lead");
    session->step (+1);
    EXPECT_EQ (currentName(), "Clean") << "the unreadable file is skipped and the list goes round";
    session->step (-1);
    EXPECT_EQ (currentName(), "Lead");
    EXPECT_FLOAT_EQ (inputGain(), 3.0f);
}

TEST_F (PresetSessionTest, MarksThePresetModifiedWhileTheControlsDifferFromIt)
{
    session->choose (2);
    test_support::setPlainValue (processor, "input_gain", 5.0f);
    // The mark follows a parameter change through the message loop, so the test pumps messages
    // until it appears.
    EXPECT_TRUE (test_support::dispatchMessagesUntil ([this] { return session->isModified(); }));

    // 3 dB is what Lead stores, so the mark must go by comparing values and not by remembering
    // that something moved.
    test_support::setPlainValue (processor, "input_gain", 3.0f);
    EXPECT_TRUE (test_support::dispatchMessagesUntil ([this] { return ! session->isModified(); }));
}

TEST_F (PresetSessionTest, SavesOverAUserPresetButNeverOverAFactoryOne)
{
    session->choose (0);
    test_support::setPlainValue (processor, "input_gain", 7.0f);
    EXPECT_TRUE (session->save().failed());

    ASSERT_TRUE (session->saveAs ("My Clean").wasOk());
    EXPECT_EQ (currentName(), "My Clean");
    EXPECT_FALSE (session->isModified());

    test_support::setPlainValue (processor, "input_gain", 8.0f);
    ASSERT_TRUE (session->save().wasOk());
    // Moves the gain away from the saved 8 dB, so that the final check can pass only if choosing
    // the preset reads it back from what was saved.
    test_support::setPlainValue (processor, "input_gain", 0.0f);
    session->choose (names().indexOf ("My Clean"));
    EXPECT_FLOAT_EQ (inputGain(), 8.0f);
}

TEST_F (PresetSessionTest, RenamesAndDeletesOnlyUserPresets)
{
    session->choose (0);
    EXPECT_TRUE (session->renameCurrent ("Other").failed());
    EXPECT_TRUE (session->removeCurrent().failed());
    EXPECT_EQ (names().size(), 4);

    session->choose (2);
    ASSERT_TRUE (session->renameCurrent ("Solo").wasOk());
    EXPECT_EQ (currentName(), "Solo");
    EXPECT_TRUE (names().contains ("Solo"));
    EXPECT_FALSE (names().contains ("Lead"));

    ASSERT_TRUE (session->removeCurrent().wasOk());
    EXPECT_FALSE (session->getCurrent().has_value());
    EXPECT_FALSE (names().contains ("Solo"));
    EXPECT_FALSE (userFolder.getChildFile ("Solo.xml").exists());
    EXPECT_TRUE (userFolder.getChildFile ("notes.txt").exists());
}

TEST_F (PresetSessionTest, NamesThePresetAgainAfterARestart)
{
    session->choose (2);
    // Ends the first session before the second starts on the same processor, as a restart would.
    // The processor keeps Lead's 3 dB, so the restored preset counts as unmodified.
    session.reset();

    PresetSession restarted (processor, library, history, &settings);
    ASSERT_TRUE (restarted.getCurrent().has_value());
    EXPECT_EQ (restarted.getCurrent()->name, "Lead");
    EXPECT_FALSE (restarted.isModified());

    // A stored name that matches no preset in the library leaves the new session without a current
    // one.
    settings.setValue (amp_ui::StandaloneSettingsKeys::currentPreset, "Gone");
    EXPECT_FALSE (PresetSession (processor, library, history, &settings).getCurrent().has_value());
}

TEST_F (PresetSessionTest, RefreshSeesAFileDeletedOutside)
{
    session->choose (2);
    userFolder.getChildFile ("Lead.xml").deleteFile();
    // The file was deleted behind the session's back; refresh() both drops it from the list and
    // clears the current preset that came from it.
    session->refresh();
    EXPECT_FALSE (session->getCurrent().has_value());
    EXPECT_EQ (names(), (juce::StringArray { "Clean", "Crunch", "notes.txt" }));
}

} // namespace
