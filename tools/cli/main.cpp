/*
 * Starts JUCE, turns the arguments after the program name into UTF-8 strings and returns
 * runCommandLine's result as the exit code.
 */
#include "tools/cli/CommandLineTool.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    return ostravel_cli::runCommandLine (arguments, std::cout, std::cerr);
}
