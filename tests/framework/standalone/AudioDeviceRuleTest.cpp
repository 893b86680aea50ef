/*
 * Runs the rule that picks the audio device at start-up against a fake device control, whose
 * types, devices, buffer sizes and failures are laid out per test. A test puts the fake on a start
 * device, applies the rule once, then reads where it ended and what was saved. Together the
 * scenarios fix the order of choice: one attempt at a preferred type (ASIO, or JACK on Linux),
 * then a low-latency type with a small buffer, then whatever opens. A settings flag remembers the
 * attempt, and its earlier value is also passed to apply as an argument.
 */
#include "framework/standalone/AudioDeviceRule.h"
#include "tests/framework/standalone/FakeAudioDeviceControl.h"

#include <gtest/gtest.h>

namespace
{

using amp_test::FakeAudioDeviceControl;
using amp_test::FakeDevice;
using amp_test::FakeDeviceType;
using amp_ui::AudioDeviceRule;
using amp_ui::AudioDeviceTypeNames;

// Key of the flag that records that the preferred type has had its attempt. The Linux scenarios
// use it for JACK as well.
constexpr const char* upgradedKey = "upgradedToAsioDefault";

// Objects in one file are initialised from top to bottom, so these names have to stand above the
// device types that are built from them.
const juce::String asio = "ASIO";
const juce::String directSound = "DirectSound";
const juce::String windowsAudio = "Windows Audio";
const juce::String lowLatency = "Windows Audio (Low Latency Mode)";
const juce::String exclusive = "Windows Audio (Exclusive Mode)";

// Shared-mode WASAPI offers only its engine period; the low-latency and exclusive modes offer
// small sizes.
const FakeDeviceType directSoundType { directSound, { { "Primary Sound Driver", { 576, 1152 }, 576 } } };
// 480 is the only size, so nothing smaller can be chosen and a scenario that ends here expects
// 480.
const FakeDeviceType windowsAudioType { windowsAudio, { { "Speakers", { 480 }, 480 } } };
// Starts at 480 and also offers 32, so an expected 64 shows both that the rule changes the size
// and that it passes over what is too small.
const FakeDeviceType lowLatencyType { lowLatency, { { "Speakers", { 32, 64, 96, 128, 480 }, 480 } } };
// 64 is missing here, so the smallest size of at least 64 is 96.
const FakeDeviceType exclusiveType { exclusive, { { "Speakers", { 48, 96, 144, 192 }, 192 } } };

// The USB device stands second and has usb in small letters, so ending on it proves the
// reordering. The expected 128 is neither its starting size of 256 nor the smallest it offers.
const FakeDeviceType asioWithUsbDevice { asio, { { "ASIO4ALL v2", { 64, 128, 256, 512 }, 512 },
                                                 { "Focusrite usb ASIO", { 32, 64, 128, 256 }, 256 } } };
// The type is there but lists no device, a different case from a type that is absent altogether.
const FakeDeviceType asioWithoutDevices { asio, {} };
// The false after the sizes makes a device that is listed but does not open.
const FakeDeviceType asioDevicesThatFail { asio, { { "ASIO4ALL v2", { 128 }, 128, false },
                                                   { "Focusrite usb ASIO", { 128 }, 128, false } } };
const FakeDeviceType asioDeviceThatFails { asio, { { "ASIO4ALL v2", { 64, 128, 256, 512 }, 512, false } } };

// Types that list a device but cannot open it (a driver that is there but unusable, as under Wine).
const FakeDeviceType lowLatencyThatFails { lowLatency, { { "Speakers", { 32, 64, 96, 128, 480 }, 480, false } } };
const FakeDeviceType exclusiveThatFails { exclusive, { { "Speakers", { 48, 96, 144, 192 }, 192, false } } };
const FakeDeviceType windowsAudioThatFails { windowsAudio, { { "Speakers", { 480 }, 480, false } } };
// Opens at its starting size of 480 and fails only at 64, the very size the rule would choose.
const FakeDeviceType lowLatencyFailingAtSixtyFour { lowLatency, { { "Speakers", { 32, 64, 96, 128, 480 }, 480, true, { 64 } } } };

const FakeDeviceType alsaType { "ALSA", { { "Built-in Audio", { 32, 64, 128, 256, 512, 1024 }, 512 } } };
const FakeDeviceType alsaThatFails { "ALSA", { { "Built-in Audio", { 32, 64, 128, 256, 512, 1024 }, 512, false } } };
// The USB device stands second, so the name a scenario ends on tells whether JACK was taken by the
// attempt that puts USB first or as a last resort.
const FakeDeviceType jackServerAnswering { "JACK", { { "system", { 128 }, 128 }, { "Scarlett 2i2 USB", { 128 }, 128 } } };
const FakeDeviceType jackWithoutServer { "JACK", {} };

// Absent and false both reach the rule's argument as false; they differ only in whether the key is
// in the settings beforehand.
enum class Flag { absent, falseValue, trueValue };

struct Scenario
{
    // Also serves as the test name, so it must be unique and made of letters, digits and
    // underscores.
    const char* description;
    AudioDeviceTypeNames names;
    std::vector<FakeDeviceType> types;
    juce::String startType, startDevice;
    // 0 leaves the device at its own starting size: the saved JACK device begins with 0 and is
    // expected at 128, although the rule leaves it alone.
    int startBuffer;
    // In the table below, false goes with an absent flag throughout, as on a first start.
    bool hasSavedAudioSetup;
    Flag upgradedBefore;
    juce::String expectedType, expectedDevice;
    int expectedBuffer;
    bool expectedUpgraded;   // "upgradedToAsioDefault" present and true afterwards
    // False only where a device of the preferred type is already open at the start and is left
    // alone.
    bool expectedSaved;
};

// GoogleTest finds this by the argument type and prints the description instead of raw bytes when
// a case fails.
void PrintTo (const Scenario& scenario, std::ostream* os) { *os << scenario.description; }

class AudioDeviceRuleScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P (AudioDeviceRuleScenario, EndsOnTheExpectedDeviceAndWritesTheExpectedSettings)
{
    const auto& s = GetParam();
    FakeAudioDeviceControl devices (s.types);
    devices.startWith (s.startType, s.startDevice, s.startBuffer);

    juce::PropertySet settings;
    if (s.upgradedBefore != Flag::absent)
        settings.setValue (upgradedKey, s.upgradedBefore == Flag::trueValue);

    AudioDeviceRule (devices, s.names).apply (&settings, s.hasSavedAudioSetup, s.upgradedBefore == Flag::trueValue);

    EXPECT_EQ (devices.getCurrentDeviceTypeName(), s.expectedType);
    // The setup read below means something only with a device open, so the test stops here
    // otherwise.
    ASSERT_TRUE (devices.isDeviceOpen());
    EXPECT_EQ (devices.getSetup().outputDeviceName, s.expectedDevice);
    EXPECT_EQ (devices.getSetup().bufferSize, s.expectedBuffer);
    EXPECT_EQ (settings.getBoolValue (upgradedKey, false), s.expectedUpgraded);
    EXPECT_EQ (devices.saved.has_value(), s.expectedSaved);

    // A failed expectation above does not stop the test, so the saved state is checked for again
    // before it is read.
    if (s.expectedSaved && devices.saved.has_value())
    {
        EXPECT_EQ (devices.saved->type, s.expectedType);
        EXPECT_EQ (devices.saved->device, s.expectedDevice);
        EXPECT_EQ (devices.saved->bufferSize, s.expectedBuffer);
    }
}

const auto windowsNames = AudioDeviceTypeNames::forWindows();
const auto linuxNames = AudioDeviceTypeNames::forLinux();

// The flag records the attempt and not its success: a first start with no ASIO type at all still
// sets it. A saved ASIO device that does not open is no such attempt, so there the flag stays
// false while the move to 64 samples is saved. With the flag already true, the preferred type can
// still be reached when the saved device fails: ALSA does not open, and JACK is taken on its first
// device, system at 128, not on the USB device that a first attempt would pick.
INSTANTIATE_TEST_SUITE_P (
    StartUp, AudioDeviceRuleScenario,
    ::testing::Values (
        // First start: the USB ASIO device at 128 samples, although it also offers 64.
        Scenario { "FirstStartOpensTheUsbAsioDevice", windowsNames,
                   { windowsAudioType, lowLatencyType, asioWithUsbDevice },
                   windowsAudio, "Speakers", 0, false, Flag::absent,
                   asio, "Focusrite usb ASIO", 128, true, true },
        Scenario { "FirstStartWithoutAsioMovesToLowLatencyModeAndItsSmallBuffer", windowsNames,
                   { directSoundType, windowsAudioType, lowLatencyType, exclusiveType },
                   windowsAudio, "Speakers", 0, false, Flag::absent,
                   lowLatency, "Speakers", 64, true, true },
        Scenario { "FirstStartWithAnAsioDriverListingNoDeviceFallsBackToLowLatencyMode", windowsNames,
                   { windowsAudioType, lowLatencyType, asioWithoutDevices },
                   windowsAudio, "Speakers", 0, false, Flag::absent,
                   lowLatency, "Speakers", 64, true, true },
        Scenario { "FirstStartWithAsioDevicesThatDoNotOpenFallsBackToLowLatencyMode", windowsNames,
                   { windowsAudioType, lowLatencyType, asioDevicesThatFail },
                   windowsAudio, "Speakers", 0, false, Flag::absent,
                   lowLatency, "Speakers", 64, true, true },
        Scenario { "FirstStartWithoutLowLatencyModeTakesExclusiveMode", windowsNames,
                   { directSoundType, windowsAudioType, exclusiveType },
                   windowsAudio, "Speakers", 0, false, Flag::absent,
                   exclusive, "Speakers", 96, true, true },
        Scenario { "SavedAsioDeviceThatOpensIsLeftAloneAndNotSaved", windowsNames,
                   { windowsAudioType, lowLatencyType, asioWithUsbDevice },
                   asio, "ASIO4ALL v2", 256, true, Flag::falseValue,
                   asio, "ASIO4ALL v2", 256, false, false },
        Scenario { "SavedAsioDeviceThatDoesNotOpenMovesToLowLatencyModeAndIsSaved", windowsNames,
                   { windowsAudioType, lowLatencyType, asioDeviceThatFails },
                   asio, "ASIO4ALL v2", 0, true, Flag::falseValue,
                   lowLatency, "Speakers", 64, false, true },
        Scenario { "SavedWindowsAudioAfterTheAsioAttemptMovesToLowLatencyMode", windowsNames,
                   { windowsAudioType, lowLatencyType, asioWithUsbDevice },
                   windowsAudio, "Speakers", 0, true, Flag::trueValue,
                   lowLatency, "Speakers", 64, true, true },
        Scenario { "SavedWindowsAudioBeforeAnyAsioAttemptGetsOneAttempt", windowsNames,
                   { windowsAudioType, lowLatencyType, asioWithUsbDevice },
                   windowsAudio, "Speakers", 0, true, Flag::falseValue,
                   asio, "Focusrite usb ASIO", 128, true, true },
        Scenario { "SavedDirectSoundMovesToLowLatencyMode", windowsNames,
                   { directSoundType, windowsAudioType, lowLatencyType },
                   directSound, "Primary Sound Driver", 0, true, Flag::trueValue,
                   lowLatency, "Speakers", 64, true, true },
        Scenario { "SavedExclusiveModeKeepsItsTypeAndGetsTheSmallBuffer", windowsNames,
                   { windowsAudioType, lowLatencyType, exclusiveType },
                   exclusive, "Speakers", 192, true, Flag::trueValue,
                   exclusive, "Speakers", 96, true, true },
        // Linux: JACK in the place of ASIO, ALSA in the place of the low-latency mode.
        Scenario { "LinuxFirstStartOpensTheUsbJackDevice", linuxNames,
                   { alsaType, jackServerAnswering },
                   "ALSA", "Built-in Audio", 0, false, Flag::absent,
                   "JACK", "Scarlett 2i2 USB", 128, true, true },
        Scenario { "LinuxFirstStartWithoutJackServerKeepsAlsaWithItsSmallBuffer", linuxNames,
                   { alsaType, jackWithoutServer },
                   "ALSA", "Built-in Audio", 0, false, Flag::absent,
                   "ALSA", "Built-in Audio", 64, true, true },
        Scenario { "LinuxFirstStartOnJackWithoutServerMovesToAlsa", linuxNames,
                   { alsaType, jackWithoutServer },
                   "JACK", "", 0, false, Flag::absent,
                   "ALSA", "Built-in Audio", 64, true, true },
        Scenario { "LinuxSavedJackDeviceIsLeftAloneAndNotSaved", linuxNames,
                   { alsaType, jackServerAnswering },
                   "JACK", "system", 0, true, Flag::trueValue,
                   "JACK", "system", 128, true, false },
        Scenario { "LinuxSavedAlsaBeforeAnyJackAttemptGetsOneAttempt", linuxNames,
                   { alsaType, jackServerAnswering },
                   "ALSA", "Built-in Audio", 256, true, Flag::falseValue,
                   "JACK", "Scarlett 2i2 USB", 128, true, true },
        Scenario { "LinuxSavedAlsaAfterTheJackAttemptGetsTheSmallBuffer", linuxNames,
                   { alsaType, jackServerAnswering },
                   "ALSA", "Built-in Audio", 256, true, Flag::trueValue,
                   "ALSA", "Built-in Audio", 64, true, true },
        // A device that does not open is never where the rule stops while another one opens.
        Scenario { "LowLatencyModeThatDoesNotOpenGivesWayToExclusiveMode", windowsNames,
                   { windowsAudioType, lowLatencyThatFails, exclusiveType },
                   windowsAudio, "Speakers", 0, false, Flag::absent,
                   exclusive, "Speakers", 96, true, true },
        Scenario { "NeitherLowLatencyTypeOpensSoTheStartDeviceStays", windowsNames,
                   { windowsAudioType, exclusiveThatFails, lowLatencyThatFails, directSoundType },
                   windowsAudio, "Speakers", 0, false, Flag::absent,
                   windowsAudio, "Speakers", 480, true, true },
        Scenario { "SavedAsioDeviceThatDoesNotOpenAndFailingModesEndOnTheFirstTypeThatOpens", windowsNames,
                   { windowsAudioThatFails, lowLatencyThatFails, directSoundType, asioDeviceThatFails },
                   asio, "ASIO4ALL v2", 0, true, Flag::falseValue,
                   directSound, "Primary Sound Driver", 576, false, true },
        Scenario { "SmallBufferTheDeviceCannotOpenAtKeepsTheSizeItPlayedAt", windowsNames,
                   { windowsAudioType, lowLatencyFailingAtSixtyFour },
                   windowsAudio, "Speakers", 0, false, Flag::absent,
                   lowLatency, "Speakers", 480, true, true },
        Scenario { "LinuxSavedAlsaDeviceThatDoesNotOpenTakesTheJackServer", linuxNames,
                   { alsaThatFails, jackServerAnswering },
                   "ALSA", "Built-in Audio", 0, true, Flag::trueValue,
                   "JACK", "system", 128, true, true },
        // The Windows record ignores Linux types and the other way round.
        Scenario { "WindowsNamesNeverPickJack", windowsNames,
                   { alsaType, jackServerAnswering },
                   "ALSA", "Built-in Audio", 0, false, Flag::absent,
                   "ALSA", "Built-in Audio", 64, true, true },
        Scenario { "LinuxNamesNeverPickAsio", linuxNames,
                   { windowsAudioType, lowLatencyType, asioWithUsbDevice },
                   windowsAudio, "Speakers", 0, false, Flag::absent,
                   windowsAudio, "Speakers", 480, true, true }),
    [] (const ::testing::TestParamInfo<Scenario>& scenario) { return std::string (scenario.param.description); });

TEST (AudioDeviceRule, TriesUsbNamedDevicesFirstThenTheOthersAtFortyEightKilohertzAndOneTwentyEightSamples)
{
    FakeAudioDeviceControl devices ({ windowsAudioType,
                                      { asio, { { "Alpha", { 128 }, 128, false },
                                                { "Beta USB", { 128 }, 128, false },
                                                { "Gamma", { 128 }, 128, true },
                                                { "delta usb", { 128 }, 128, false },
                                                { "Epsilon", { 128 }, 128, true } } } });
    devices.startWith (windowsAudio, "Speakers");

    AudioDeviceRule (devices, windowsNames).apply (nullptr, false, false);

    juce::StringArray tried;
    for (const auto& setup : devices.appliedSetups)
    {
        tried.add (setup.outputDeviceName);
        // An ASIO driver handles input and output together, so both names must be the same.
        EXPECT_EQ (setup.inputDeviceName, setup.outputDeviceName);
        EXPECT_EQ (setup.sampleRate, 48000.0);
        EXPECT_EQ (setup.bufferSize, 128);
        EXPECT_TRUE (setup.useDefaultInputChannels);
        EXPECT_TRUE (setup.useDefaultOutputChannels);
    }

    // USB names come first in their listed order, then the others. Epsilon would open too but is
    // not reached, since the attempt ends at Gamma.
    EXPECT_EQ (tried, juce::StringArray ({ "Beta USB", "delta usb", "Alpha", "Gamma" }));
    EXPECT_EQ (devices.getCurrentDeviceTypeName(), asio);
    EXPECT_EQ (devices.getSetup().outputDeviceName, "Gamma");
}

TEST (AudioDeviceRule, EndsWithoutADeviceOnlyWhenNoTypeOpensOneAndTriesEachTypeOnce)
{
    FakeAudioDeviceControl devices ({ windowsAudioThatFails, lowLatencyThatFails, exclusiveThatFails, asioDevicesThatFail });
    devices.startWith (windowsAudio, "Speakers");

    AudioDeviceRule (devices, windowsNames).apply (nullptr, false, false);

    EXPECT_FALSE (devices.isDeviceOpen());
    // The three failing Windows Audio types add nothing to this count, which covers only setups
    // that the rule applies itself.
    EXPECT_EQ (devices.appliedSetups.size(), 2u) << "one setup for each ASIO device and none besides";
    ASSERT_TRUE (devices.saved.has_value());
}

// With null settings the flag has nowhere to go, but the chosen device must still be saved.
TEST (AudioDeviceRule, RunsWithoutSettingsAndStillSavesTheDeviceState)
{
    FakeAudioDeviceControl devices ({ windowsAudioType, asioWithUsbDevice });
    devices.startWith (windowsAudio, "Speakers");

    AudioDeviceRule (devices, windowsNames).apply (nullptr, false, false);

    ASSERT_TRUE (devices.saved.has_value());
    EXPECT_EQ (devices.saved->type, asio);
}

struct BufferCase
{
    juce::Array<int> offered;
    int expected;
};

void PrintTo (const BufferCase& c, std::ostream* os)
{
    *os << "offered " << c.offered.size() << " sizes from " << c.offered.getFirst() << ", expecting " << c.expected;
}

class AudioDeviceRuleBuffer : public ::testing::TestWithParam<BufferCase> {};

// Checks each list twice: through the whole rule, with no ASIO type so that it moves to the
// low-latency one, and through the size function alone.
TEST_P (AudioDeviceRuleBuffer, ChoosesTheSmallestSizeOfAtLeastSixtyFourElseTheLastListed)
{
    const auto& c = GetParam();
    // The device starts at the first size offered, so every list except the one holding 480 alone
    // needs a change of size.
    FakeAudioDeviceControl devices ({ windowsAudioType, { lowLatency, { { "Speakers", c.offered, c.offered.getFirst() } } } });
    devices.startWith (windowsAudio, "Speakers");

    AudioDeviceRule (devices, windowsNames).apply (nullptr, false, false);

    EXPECT_EQ (devices.getCurrentDeviceTypeName(), lowLatency);
    EXPECT_EQ (devices.getSetup().bufferSize, c.expected);
    EXPECT_EQ (AudioDeviceRule::chooseBufferSize (c.offered), c.expected);
}

// 16, 32, 48 has nothing of at least 64, so the last one, 48, is taken. 512, 256, 96, 32 runs
// downwards and must still give 96, so the search cannot stop at the first size that is large
// enough. 63 and 65 pin the limit from both sides.
INSTANTIATE_TEST_SUITE_P (Sizes, AudioDeviceRuleBuffer,
                          ::testing::Values (BufferCase { { 32, 64, 128, 256 }, 64 },
                                             BufferCase { { 16, 32, 48 }, 48 },
                                             BufferCase { { 480 }, 480 },
                                             BufferCase { { 512, 256, 96, 32 }, 96 },
                                             BufferCase { { 63, 65, 1024 }, 65 }));

// Both groups must keep the order in which they were listed, so Speakers stays ahead of HDMI.
TEST (AudioDeviceRule, OrdersDeviceNamesContainingUsbInAnyCaseFirst)
{
    EXPECT_EQ (AudioDeviceRule::orderUsbFirst ({ "Speakers", "Focusrite usb", "Line 6 UsB", "HDMI", "USB Audio CODEC" }),
               juce::StringArray ({ "Focusrite usb", "Line 6 UsB", "USB Audio CODEC", "Speakers", "HDMI" }));
}

} // namespace
