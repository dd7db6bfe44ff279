#pragma once

// The host's command line: mode switches, a model word and a DSP capacity
// word, matched in any case. Quoting does not exist; words are split at blanks.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum Mode : std::int32_t {
    ModePluginsWindow = 0,
    ModeSplash = 1,
    ModeDefault = 2,
    ModeHibernate = 3,
    ModeSelfTest = 5,
};

struct CommandLine {
    std::int32_t mode = ModeDefault;
    std::wstring product;          // empty when no model word was given
    std::wstring capacity = L"0";  // the digit of the last capacity word
    bool help = false;             // "/help", "-help", "--help", "/?" or "-h": the usage, nothing started
    std::vector<std::wstring> ignored;  // the words that meant nothing, as given
};

// argsAfterProgram: the words after the program path, joined with blanks.
// A later word overrides an earlier one; unknown words and switches are ignored
// (and listed in `ignored`).
CommandLine parseCommandLine(std::wstring_view argsAfterProgram);

// What StartZelk --help prints.
std::wstring usageText();

// The start mode the system information reports: 0 for the splash switch,
// 1 for hibernation, 2 otherwise.
std::int32_t startModeOf(std::int32_t mode);

}  // namespace host
