/*
 * Checks the table that ties a MIDI channel and controller number to a parameter ID. Bindings are
 * added, replaced, looked up and removed, and unusable ones are refused. The same table is then
 * written to XML and read back, where entries that could not have been bound are skipped one by
 * one without losing the good ones.
 */
#include "framework/standalone/midi/MidiBindings.h"

#include <gtest/gtest.h>

namespace
{

using amp_ui::MidiBinding;
using amp_ui::MidiBindings;

TEST (MidiBindings, OneParameterPerControllerAndChannel)
{
    MidiBindings bindings;
    EXPECT_TRUE (bindings.bind (1, 11, "output_level"));
    EXPECT_TRUE (bindings.bind (2, 11, "input_gain"));
    // Binding the same channel and controller again replaces the parameter, so three successful
    // calls leave two entries.
    EXPECT_TRUE (bindings.bind (1, 11, "post_lpf"));

    ASSERT_EQ (bindings.all().size(), 2u);
    EXPECT_EQ (bindings.find (1, 11)->parameterID, "post_lpf");
    EXPECT_EQ (bindings.find (2, 11)->parameterID, "input_gain");
    EXPECT_EQ (bindings.find (3, 11), nullptr);

    bindings.remove (2, 11);
    EXPECT_EQ (bindings.find (2, 11), nullptr);
    ASSERT_EQ (bindings.all().size(), 1u);
}

TEST (MidiBindings, RefusesBankSelectChannelModeMessagesAndBadChannels)
{
    MidiBindings bindings;
    // Controllers 0 and 32 are bank select, and 120 to 127 are channel mode messages. Channels run
    // from 1 to 16 and controller numbers end at 127.
    for (const auto& [channel, controller] : { std::pair { 1, 0 }, { 1, 32 }, { 1, 120 }, { 1, 123 }, { 0, 7 }, { 17, 7 }, { 1, 128 } })
        EXPECT_FALSE (bindings.bind (channel, controller, "output_level")) << channel << "/" << controller;
    EXPECT_FALSE (bindings.bind (1, 7, ""));
    EXPECT_TRUE (bindings.all().empty());

    // The lowest and highest numbers that can be learned.
    EXPECT_TRUE (MidiBindings::isLearnable (1));
    EXPECT_TRUE (MidiBindings::isLearnable (119));
}

TEST (MidiBindings, SurviveTheSettingsFileAndSkipWhatIsNotABinding)
{
    MidiBindings bindings;
    bindings.bind (1, 11, "vesker_gain");
    bindings.bind (16, 64, "cab_bypass");
    const auto xml = bindings.toXml();
    EXPECT_EQ (MidiBindings::fromXml (xml.get()).all(), bindings.all());

    // Only the first entry is valid. The others have, in turn, a bank select controller, a channel
    // that is no number, one too large for an int, a negative controller, no parameter and a
    // different tag.
    const auto tampered = juce::parseXML (R"(<MIDIBINDINGS>
        <BINDING channel="1" controller="7" parameter="output_level"/>
        <BINDING channel="1" controller="0" parameter="input_gain"/>
        <BINDING channel="x" controller="8" parameter="input_gain"/>
        <BINDING channel="99999999999" controller="9" parameter="input_gain"/>
        <BINDING channel="2" controller="-4" parameter="input_gain"/>
        <BINDING channel="3" controller="10"/>
        <OTHER channel="1" controller="12" parameter="input_gain"/>
      </MIDIBINDINGS>)");
    const auto read = MidiBindings::fromXml (tampered.get());
    ASSERT_EQ (read.all().size(), 1u);
    EXPECT_EQ (read.all()[0], (MidiBinding { 1, 7, "output_level" }));

    // No XML at all and a foreign root tag both give an empty table.
    EXPECT_TRUE (MidiBindings::fromXml (nullptr).all().empty());
    EXPECT_TRUE (MidiBindings::fromXml (juce::parseXML ("<SOMETHING/>").get()).all().empty());
}

} // namespace
