#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

namespace ostravel_cli
{

enum ExitCode
{
    success = 0,
    failure = 1,    // the command could not do its work (files, values)
    usageError = 2,  // the command line itself is wrong
    interrupted = 130  // stopped by SIGINT or SIGTERM, as shells report a signalled program
};

/** Runs one subcommand of ostravel-cli; the arguments exclude the program name. */
int runCommandLine (const juce::StringArray& arguments, std::ostream& out, std::ostream& err);

/** Writes the tool's one-line error report. */
void reportError (std::ostream& err, const juce::String& message);

} // namespace ostravel_cli
