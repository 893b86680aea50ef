#pragma once

#include "tools/cli/CommandLineTool.h"

#include <sstream>
#include <string>

namespace test_support
{

/** What one ostravel-cli command line gave: its exit code and what it wrote. */
struct CliResult
{
    int exitCode;
    std::string out, err;
};

/** Runs a command line of the tool in this process, as the program would. */
inline CliResult runCli (const juce::StringArray& arguments)
{
    std::ostringstream out, err;
    const auto code = ostravel_cli::runCommandLine (arguments, out, err);
    return { code, out.str(), err.str() };
}

} // namespace test_support
