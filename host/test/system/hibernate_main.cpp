// StartZelk on a scripted console: the machine's calls go to HOST_TEST_LOG
// as "machine <call>", so a test can follow a whole hibernation.

#include "platform/text.h"
#include "scripted_console.h"
#include "startup.h"
#include "plugin/test_log.h"

int main(int argc, char** argv) {
    return host::runProgram(argc, argv, host::headlessWindowThread, [](bool) {
        auto console = std::make_unique<hosttest::ScriptedConsole>();
        console->record = [](const std::wstring& call) { hosttest::logLine("machine " + plat::toUtf8(call)); };
        return console;
    });
}
