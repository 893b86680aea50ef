#include "tests/support/TestAmpProcessor.h"

#include <gtest/gtest.h>

namespace
{

// Replays the fuzzer's seeds and every input it ever found troublesome, then, as the fuzzer does,
// saves and restores what the processor made of each.
TEST (StateRegression, StoredFuzzInputsRestoreWithoutHarm)
{
    const juce::File fuzzFolder (OSTRAVEL_SOURCE_DIR "/tests/fuzz");
    auto inputs = fuzzFolder.getChildFile ("corpus").findChildFiles (juce::File::findFiles, false);
    inputs.addArray (fuzzFolder.getChildFile ("regressions").findChildFiles (juce::File::findFiles, false));
    ASSERT_FALSE (inputs.isEmpty());

    test_support::TestAmpProcessor processor;
    for (const auto& input : inputs)
    {
        if (input.getFileName().startsWithChar ('.'))
            continue;

        juce::MemoryBlock block;
        ASSERT_TRUE (input.loadFileAsData (block));
        processor.setStateInformation (block.getData(), (int) block.getSize());

        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        processor.setStateInformation (saved.getData(), (int) saved.getSize());

        for (auto* parameter : processor.getParameters())
            EXPECT_TRUE (std::isfinite (parameter->getValue())) << input.getFileName();
    }
}

} // namespace
