#pragma once

// Starts a program by its full path with an argument vector and the given
// file actions; the child gets an empty signal mask, so it does not inherit
// the host's blocked termination signals. Returns 0 or the error number.

#include <spawn.h>

#include <string>
#include <vector>

namespace host {

int spawnChild(const std::string& program, const std::vector<std::string>& arguments,
               const posix_spawn_file_actions_t& actions, pid_t& pid);

// Collects the child when it ends, without blocking the caller; for a child
// the caller does not wait for to the end.
void collectWhenEnded(pid_t pid);

}  // namespace host
