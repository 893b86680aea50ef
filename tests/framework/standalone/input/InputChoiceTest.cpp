/*
 * Checks how a guitar input is picked on devices with no, one, two or more inputs. The first tests
 * follow a choice from the offered list through its menu texts, its fallback on a smaller device
 * and its round trip through the settings. The parameterised suite then hands device channel
 * pointers to the routing and compares the pointers that come back, so the choice and the routing
 * are held to the same fallback rules.
 */
#include "framework/standalone/input/InputChoice.h"
#include "framework/standalone/input/InputRouting.h"
#include "framework/standalone/StandaloneSettingsKeys.h"

#include <gtest/gtest.h>

namespace
{

using amp_ui::InputChoice;
using amp_ui::InputSource;

TEST (InputChoice, OffersWhatTheDeviceHas)
{
    EXPECT_TRUE (InputChoice::offered (0).empty());
    EXPECT_EQ (InputChoice::offered (1), std::vector<InputSource> { InputSource::input1 });
    EXPECT_EQ (InputChoice::offered (2), (std::vector<InputSource> { InputSource::input1, InputSource::input2, InputSource::stereo }));
    // More than two inputs add nothing to the offer: eight still give the three choices that two
    // give.
    EXPECT_EQ (InputChoice::offered (8).size(), 3u);

    EXPECT_EQ (InputChoice::menuText (InputSource::input1), "Input 1");
    EXPECT_EQ (InputChoice::menuText (InputSource::input2), "Input 2");
    EXPECT_EQ (InputChoice::menuText (InputSource::stereo), "Stereo (1+2)");
    EXPECT_EQ (InputChoice::shortText (InputSource::input1), "In 1");
}

TEST (InputChoice, AOneInputDevicePlaysInputOneWhateverWasChosen)
{
    for (auto wanted : { InputSource::input1, InputSource::input2, InputSource::stereo })
    {
        // Channels count from zero here, so input 1 is channel 0. With one input, stereo is fed by
        // one channel rather than two; with none, no channel is fed; with two, the wanted source
        // stands.
        EXPECT_EQ (InputChoice::playable (wanted, 1), InputSource::input1);
        EXPECT_EQ (InputChoice::channelsFed (wanted, 1), 1);
        EXPECT_EQ (InputChoice::firstChannel (wanted, 1), 0);
        EXPECT_EQ (InputChoice::channelsFed (wanted, 0), 0);
        EXPECT_EQ (InputChoice::playable (wanted, 2), wanted);
    }
}

TEST (InputChoice, TheSettingsKeepTheChoiceAndAnOldFileGetsInputOne)
{
    juce::PropertySet settings;
    EXPECT_EQ (InputChoice::load (&settings), InputSource::input1) << "a file from before the choice";
    EXPECT_EQ (InputChoice::load (nullptr), InputSource::input1);

    // Input 1 comes last so that it has to overwrite a stored "stereo"; on an empty set the
    // fallback alone would give the same answer.
    for (auto source : { InputSource::input2, InputSource::stereo, InputSource::input1 })
    {
        InputChoice::save (&settings, source);
        EXPECT_EQ (InputChoice::load (&settings), source);
    }

    settings.setValue (amp_ui::StandaloneSettingsKeys::inputChoice, "input3");
    EXPECT_EQ (InputChoice::load (&settings), InputSource::input1) << "an unknown value";
}

struct RoutingCase
{
    const char* name;
    InputSource source;
    int deviceInputs;
    // Zero-based indices into the device's channels, in output order. The size is also the
    // expected count, so an empty list means nothing is routed.
    std::vector<int> expectedChannels;
};

class InputRoutingTest : public ::testing::TestWithParam<RoutingCase> {};

TEST_P (InputRoutingTest, FeedsTheChosenDeviceChannels)
{
    const auto& routingCase = GetParam();
    const float first = 1.0f, second = 2.0f;
    // The array holds two valid pointers in every case, so the routing has to go by the count it
    // is given and not by null entries.
    const float* device[] { &first, &second };

    amp_ui::InputRouting routing;
    routing.setSource (routingCase.source);
    amp_ui::InputRouting::Channels chosen {};
    const auto count = routing.route (device, routingCase.deviceInputs, chosen);

    // Stops the test on a wrong count, as the loop below would otherwise index past the expected
    // list.
    ASSERT_EQ (count, (int) routingCase.expectedChannels.size());
    for (int i = 0; i < count; ++i)
        EXPECT_EQ (chosen[(size_t) i], device[routingCase.expectedChannels[(size_t) i]]);
}

INSTANTIATE_TEST_SUITE_P (Choices, InputRoutingTest,
                          ::testing::Values (RoutingCase { "Input1", InputSource::input1, 2, { 0 } },
                                             RoutingCase { "Input2", InputSource::input2, 2, { 1 } },
                                             RoutingCase { "Stereo", InputSource::stereo, 2, { 0, 1 } },
                                             RoutingCase { "Input2OnAOneInputDevice", InputSource::input2, 1, { 0 } },
                                             RoutingCase { "StereoOnAOneInputDevice", InputSource::stereo, 1, { 0 } },
                                             RoutingCase { "NoInputDevice", InputSource::stereo, 0, {} }),
                          [] (const ::testing::TestParamInfo<RoutingCase>& routing) { return std::string (routing.param.name); });

} // namespace
