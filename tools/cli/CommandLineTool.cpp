/*
 * Dispatches one ostravel-cli command line: runCommandLine takes the first argument as the command
 * name, passes the remaining arguments to that command's run function and returns its int
 * unchanged. Requests for help and unknown names are answered here without running a command. The
 * caller supplies both streams, so help and listings can go to out while errors go to err through
 * reportError.
 */
#include "tools/cli/CommandLineTool.h"

#include "tools/cli/ParamsCommand.h"
#include "tools/cli/batch/BatchCommand.h"
#include "tools/cli/PresetsCommand.h"
#include "tools/cli/RenderCommand.h"
#include "tools/cli/SnapshotCommand.h"
#include "tools/cli/StateCommand.h"
#include "tools/cli/TuneCommand.h"

namespace ostravel_cli
{

namespace
{
    // Written by hand rather than derived from the commands, so a new or changed option has to be
    // entered here as well.
    constexpr const char* usage =
        "usage: ostravel-cli <command> [options]\n"
        "\n"
        "commands:\n"
        "  render IN.wav OUT.wav [--preset NAME] [--state FILE] [--set ID=VALUE]... [--ir-a FILE] [--ir-b FILE]\n"
        "         [--save-state FILE] [--tail SECONDS] [--block N] [--bits 16|24|32f] [--overwrite] [--quiet]\n"
        "      process IN through the amplifier at its own sample rate and write a stereo WAV\n"
        "  batch [INPUT...] [--manifest FILE] --out DIR [--name PATTERN] [--preset NAME]... [--jobs N]\n"
        "        [--shard K/N] [--progress bar|json|none] [--overwrite] [render's options]\n"
        "      render many files (WAV files, folders, patterns, or a CSV or JSON-lines manifest), each\n"
        "      with every preset, on all cores; a second run renders only what is not complete\n"
        "  params [--json]\n"
        "      list the parameters: ID, name, kind, minimum, maximum, step, default, choices\n"
        "  presets\n"
        "      list the presets: the built-in ones, then yours, with the file of each of yours\n"
        "  state FILE\n"
        "      show the parameters a saved state holds, and per cabinet slot the user file's path\n"
        "      and the audio the state carries for it (channels, rate, length)\n"
        "  snapshot OUT.png [--state FILE] [--set ID=VALUE]... [--meter DB] [--scale S]\n"
        "      paint the editor (940x560 at S 1, 0.75 to 2) into a PNG, with the sag meter at DB\n"
        "  tune IN.wav\n"
        "      the tuner's reading every 100 ms: time, note and octave, cents, frequency\n";
}

void reportError (std::ostream& err, const juce::String& message)
{
    // The prefix is added here, so callers pass the bare message; std::endl also flushes it at
    // once.
    err << "ostravel-cli: " << message << std::endl;
}

int runCommandLine (const juce::StringArray& arguments, std::ostream& out, std::ostream& err)
{
    if (arguments.isEmpty() || arguments[0] == "--help" || arguments[0] == "-h" || arguments[0] == "help")
    {
        (arguments.isEmpty() ? err : out) << usage;
        // An empty command line counts as a mistake, so its usage text goes to err with code 2,
        // while a request for help prints to out and returns 0.
        return arguments.isEmpty() ? usageError : success;
    }

    const auto command = arguments[0];
    // The check above guarantees at least one argument, so the count cannot be negative; for
    // 'presets' alone it is 0 and rest is empty.
    const juce::StringArray rest (arguments.strings.begin() + 1, arguments.size() - 1);

    // Names must match exactly, including case. This command, batch and snapshot get no out
    // stream; the other four do.
    if (command == "render")
        return runRenderCommand (rest, err);

    if (command == "batch")
        return runBatchCommand (rest, err);

    if (command == "snapshot")
        return runSnapshotCommand (rest, err);

    if (command == "params")
        return runParamsCommand (rest, out, err);

    if (command == "presets")
        return runPresetsCommand (rest, out, err);

    if (command == "state")
        return runStateCommand (rest, out, err);

    if (command == "tune")
        return runTuneCommand (rest, out, err);

    reportError (err, "unknown command '" + command + "' (try 'ostravel-cli --help')");
    return usageError;
}

} // namespace ostravel_cli
