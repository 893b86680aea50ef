#include "product/processor/VeskerAmpProcessor.h"

#include <juce_events/juce_events.h>

namespace
{
    // Made once and never destroyed: JUCE's shutdown must not race the fuzzer's own exit.
    VeskerAmpProcessor* processor = nullptr;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    juce::initialiseJuce_GUI();
    processor = new VeskerAmpProcessor();
    return 0;
}

// Feeds arbitrary bytes to the state restore, as a host or a state file a user picked would,
// then saves and restores what it made of them.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    processor->setStateInformation (data, (int) size);

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    processor->setStateInformation (saved.getData(), (int) saved.getSize());
    return 0;
}
