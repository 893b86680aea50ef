#include "product/processor/VeskerAmpProcessor.h"

#include <juce_events/juce_events.h>

// Feeds arbitrary bytes to the state restore, as a host or a state file a user picked would.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static juce::ScopedJuceInitialiser_GUI juceInitialiser;
    static VeskerAmpProcessor processor;

    processor.setStateInformation (data, (int) size);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    return 0;
}
