#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>

/** What our plug-in hosts share: checks that stop at the first failure, and the WAV files they
    render from and to. */
namespace host_checks
{

struct Failure
{
    juce::String what;
};

/** Prints an ok line, or throws a Failure saying what did not hold. */
void require (bool condition, const juce::String& what);

/** The samples of a WAV file and its rate; fails on a file that does not read as WAV. */
juce::AudioBuffer<float> readWav (const juce::File& file, double& sampleRate);

/** Writes 32-bit float samples, so that two renders compare to the last bit. */
void writeWav (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate);

/** A render is finite and not silent. */
void checkAudio (const juce::AudioBuffer<float>& output);

/** Gives a prepared plug-in the time a host gives it before playing, running the main thread
    through runMainThread (milliseconds): its cabinets load in the background meanwhile, so
    that every render starts with them in place. */
void waitWhilePrepared (const std::function<void (int)>& runMainThread);

/** A host program's main: runs the command when the arguments name it with at least
    minimumArguments (the command included), with JUCE set up for the program; a failure prints a
    FAIL line and gives exit code 1, other arguments print the usage and give 2. */
int runHostCommand (int argc, char* argv[], const juce::String& command, int minimumArguments,
                    const std::function<int (const juce::StringArray&)>& run, const char* usage);

/** Renders in blocks of this many samples, as a host at a small buffer size does. */
constexpr int blockSize = 128;

} // namespace host_checks
