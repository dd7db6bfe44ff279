// Starting the console's tools: a program by its full path with an argument
// vector, never through a shell or the search path, inheriting no handles
// but the standard ones.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <thread>

#include "commands.h"
#include "spawn_child.h"

namespace host {

int spawnChild(const std::string& program, const std::vector<std::string>& arguments,
               const posix_spawn_file_actions_t& actions, pid_t& pid) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (std::string& argument : argv) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    const int result = posix_spawn(&pid, program.c_str(), &actions, &attributes, pointers.data(), environ);
    posix_spawnattr_destroy(&attributes);
    return result;
}

// The host does not wait for every child it starts, but an ended child stays
// in the process table until its parent collects it; a console that runs for
// days would gather one such entry per typed command or slow tool. A small
// thread per child collects it when it ends and then ends itself.
void collectWhenEnded(pid_t pid) {
    std::thread([pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

bool spawnProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingFolder) {
    if (program.empty() || program.front() != '/') {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!workingFolder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    }
    pid_t pid = 0;
    const int result = spawnChild(program, arguments, actions, pid);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        return false;
    }
    collectWhenEnded(pid);
    return true;
}

}  // namespace host
