// ZelkHibernate prepare|start
//
// Asks the running StartZelk of this user to prepare the console for
// hibernation (the next of its two phases) or to hibernate it, as other
// programs of the console do. Exit code 0 when the host took the request,
// 1 when no host listens or it refused, 2 for a wrong command line.

#include <cstdio>
#include <cstring>

#include "platform/program_help.h"
#include "platform/request_listener.h"
#include "power_window.h"
#include "revo_mgr.h"

namespace {

constexpr char kUsage[] =
    "usage: ZelkHibernate prepare|start\n"
    "Asks the running StartZelk of this user for the next hibernation phase (prepare) or to hibernate (start).\n";

}  // namespace

int main(int argc, char** argv) {
    if (plat::answeredHelp(argc, argv, kUsage)) return 0;
    const wchar_t* request = nullptr;
    if (argc == 2 && std::strcmp(argv[1], "prepare") == 0) {
        request = host::kPrepareHibernateMessage;
    } else if (argc == 2 && std::strcmp(argv[1], "start") == 0) {
        request = host::kStartHibernateMessage;
    } else {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!plat::sendRequest(host::hibernationSocketPath(), request)) {
        std::fprintf(stderr, "ZelkHibernate: no StartZelk of this user took the request\n");
        return 1;
    }
    return 0;
}
