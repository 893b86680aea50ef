/*
 * Checks the view that presents a device to JUCE's player with a chosen number of inputs. The
 * player lays the processor out from the channels the view reports, so the first test looks at the
 * processor's resulting channel counts and the second at the view's own answers. The fixture's
 * device has both inputs active, so a single input must come from the view.
 */
#include "framework/standalone/input/ChosenInputsDevice.h"
#include "framework/standalone/input/InputChoice.h"
#include "tests/support/TestAmpProcessor.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <gtest/gtest.h>

namespace
{

/** A stopped two-in, two-out device at 48 kHz and 128 samples. */
class TwoInputDevice : public juce::AudioIODevice
{
public:
    TwoInputDevice() : juce::AudioIODevice ("Interface", "Test") {}

    juce::StringArray getOutputChannelNames() override { return { "Out 1", "Out 2" }; }
    juce::StringArray getInputChannelNames() override { return { "In 1", "In 2" }; }
    juce::Array<double> getAvailableSampleRates() override { return { 48000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return { 128 }; }
    int getDefaultBufferSize() override { return 128; }
    juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override { return {}; }
    void close() override {}
    bool isOpen() override { return true; }
    // Does nothing because the fixture calls the player's audioDeviceAboutToStart itself.
    void start (juce::AudioIODeviceCallback*) override {}
    void stop() override {}
    bool isPlaying() override { return false; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return 128; }
    double getCurrentSampleRate() override { return 48000.0; }
    int getCurrentBitDepth() override { return 32; }
    // A bit mask, not a count: 3 is binary 11, so channels 0 and 1 are active.
    juce::BigInteger getActiveOutputChannels() const override { return 3; }
    juce::BigInteger getActiveInputChannels() const override { return 3; }
    int getOutputLatencyInSamples() override { return 64; }
    int getInputLatencyInSamples() override { return 32; }
};

class ChosenInputsDeviceTest : public ::testing::Test
{
protected:
    // Ends playback and detaches the processor while the view, the device and the processor still
    // exist.
    ~ChosenInputsDeviceTest() override
    {
        player.audioDeviceStopped();
        player.setProcessor (nullptr);
    }

    /** Starts the player on the device as the given choice shows it; returns the processor's inputs. */
    int processorInputsFor (amp_ui::InputSource source)
    {
        // The two set bits of the device's mask are passed as the available input count, here 2;
        // channelsFed turns that and the source into the number the view shows.
        view.show (device, amp_ui::InputChoice::channelsFed (source, device.getActiveInputChannels().countNumberOfSetBits()));
        player.audioDeviceAboutToStart (&view);
        return processor.getTotalNumInputChannels();
    }

    // Declared before the view and the player that are given it, so it is destroyed after them.
    TwoInputDevice device;
    amp_ui::ChosenInputsDevice view;
    test_support::TestAmpProcessor processor;
    juce::AudioProcessorPlayer player;
};

TEST_F (ChosenInputsDeviceTest, OneChosenInputLaysTheProcessorOutMonoInStereoOut)
{
    // The player needs its processor before the start, as the start is where the channel layout is
    // applied.
    player.setProcessor (&processor);

    EXPECT_EQ (processorInputsFor (amp_ui::InputSource::input2), 1);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processorInputsFor (amp_ui::InputSource::stereo), 2) << "Stereo keeps the stereo path";
    // Going back to one input after stereo shows that every start sets the layout anew.
    EXPECT_EQ (processorInputsFor (amp_ui::InputSource::input1), 1);
}

TEST_F (ChosenInputsDeviceTest, AsksTheDeviceForEverythingButTheInputs)
{
    view.show (device, 1);
    EXPECT_EQ (view.getName(), "Interface");
    EXPECT_EQ (view.getTypeName(), "Test");
    // One shown input gives mask 1, channel 0 alone, although the device itself reports 3.
    EXPECT_EQ (view.getActiveInputChannels(), juce::BigInteger (1));
    EXPECT_EQ (view.getActiveOutputChannels(), juce::BigInteger (3));
    EXPECT_EQ (view.getCurrentSampleRate(), 48000.0);
    EXPECT_EQ (view.getCurrentBufferSizeSamples(), 128);
    // 32 samples in plus 64 out.
    EXPECT_EQ (view.getInputLatencyInSamples() + view.getOutputLatencyInSamples(), 96);
    // The names still list both inputs; the active mask is what narrows.
    EXPECT_EQ (view.getInputChannelNames(), (juce::StringArray { "In 1", "In 2" }));
}

} // namespace
