#pragma once

// A first start measured in a fresh process: the benchmark runs its own
// program again as a child, which makes the start and writes its figures to
// standard output as "name value" lines; the parent reads them back. The
// figures are a struct with each(f), calling f(name, field) for every field.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace zelkbench {

// The strings as the null-ended array of pointers a spawn takes; valid while
// the strings are and stay unchanged.
inline std::vector<char*> spawnPointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (std::string& each : strings)
    pointers.push_back(each.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Runs /proc/self/exe with the arguments (the program's name first) and the
// environment (this process's own when empty) and returns its standard
// output; throws when it cannot be started or does not end with status 0.
inline std::string runSelf(std::vector<std::string> arguments, std::vector<std::string> environment = {}) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0)
    throw std::system_error(errno, std::generic_category(), "pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<char*> argv = spawnPointers(arguments);
  std::vector<char*> envp = spawnPointers(environment);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(),
                                  environment.empty() ? environ : envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    throw std::system_error(spawned, std::generic_category(), "posix_spawn");
  }
  std::string output;
  char buffer[4096];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    output.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("the first-start child failed");
  return output;
}

// The child's side: the figures as "name value" lines on standard output.
template <class Figures>
void writeFigures(Figures figures) {
  figures.each([](const char* name, double value) { std::printf("%s %.6f\n", name, value); });
  std::fflush(stdout);
}

// The parent's side: the figures the child's lines name.
template <class Figures>
Figures readFigures(const std::string& output) {
  Figures figures;
  std::istringstream lines(output);
  std::string name;
  double value = 0;
  while (lines >> name >> value) {
    figures.each([&](const char* mine, double& field) {
      if (name == mine)
        field = value;
    });
  }
  return figures;
}

}  // namespace zelkbench
