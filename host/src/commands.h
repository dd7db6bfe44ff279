#pragma once

// The typed console commands: words typed on the console's keyboard that
// start tools, load diagnostic plug-ins, end the program or set status
// attributes. Each runs on the main thread from the command matcher.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Plugins;
class ReportWriter;
class RevoMgr;

// Starts a program by its full path with an argument vector (no shell, no
// search path) and does not wait for it; false when it could not start.
using ProgramStarter = std::function<bool(
    const std::string& program, const std::vector<std::string>& arguments, const std::string& workingFolder)>;

struct CommandContext {
    Plugins& host;
    ReportWriter* reports = nullptr;
    // Tools and shells are a console technician's business: on a PC the
    // commands that start them do nothing.
    bool console = false;
    ProgramStarter startProgram;
    // Once-per-process flags of the diagnostic plug-ins.
    bool testingLoaded = false;
    bool viewerLoaded = false;
    // The hibernation manager of the run, when there is one.
    RevoMgr* hibernation = nullptr;
};

// The command names in the order the matcher tries them.
const std::vector<std::wstring_view>& commandNames();

// Runs the command of that index of commandNames().
void runCommand(std::size_t index, CommandContext& context);

// Runs the typed word: the host's command of that name, else the one a
// plug-in added (zelk/ConsoleCommands.h); a word no one holds does nothing.
void runTypedCommand(const std::wstring& word, CommandContext& context);

// Starts a program with posix_spawn, its standard input from /dev/null.
bool spawnProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingFolder);

}  // namespace host
