#pragma once

// What the tests that run the built program share: a program folder made
// from the build's (its files linked, its configuration tree copied so a test
// may change it), and a program started as a child process with its output
// in a file, ended at the latest with the test.

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zelktest {

namespace stdfs = std::filesystem;

inline std::string fileText(const stdfs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    ++count;
  return count;
}

// Polls the condition (a file another process writes, a process's end)
// until it holds or the limit has passed; tells whether it holds.
inline bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Writes the file anew; a hard link to the build's file is replaced, never
// written through.
inline void replaceFile(const stdfs::path& file, const std::string& text) {
  stdfs::remove(file);
  std::ofstream(file, std::ios::binary) << text;
}

// A hard link of each file where the file system allows it (the program's
// own path is then the link's), else a copy.
inline void linkOrCopy(const stdfs::path& from, const stdfs::path& to) {
  std::error_code error;
  stdfs::create_hard_link(from, to, error);
  if (error) stdfs::copy_file(from, to);
}

// The build's program folder below `to`: the programs named and the plug-ins
// linked, the shared libraries through a link to the build's folder, the
// configuration tree copied.
inline void makeProgramFolder(const stdfs::path& out, const stdfs::path& to, const std::vector<std::string>& programs) {
  stdfs::create_directories(to / "bin_release");
  for (const auto& program : programs)
    linkOrCopy(out / program, to / program);
  for (const auto& module : stdfs::directory_iterator(out / "bin_release")) {
    linkOrCopy(module.path(), to / "bin_release" / module.path().filename());
  }
  stdfs::create_directory_symlink(out / "lib", to / "lib");
  stdfs::copy(out / "system", to / "system", stdfs::copy_options::recursive);
}

// The environment a program of the system gets in a test: its data, drives
// and registry in the scratch folder, no display, the sanitizer settings of
// the test, and the leak checker told of the caches the font and drawing
// libraries keep for the life of a process.
inline std::vector<std::string> programEnvironment(const stdfs::path& scratch) {
  for (const char* folder : {"data", "root", "registry", "c", "d"})
    stdfs::create_directories(scratch / folder);
  const stdfs::path suppressions = scratch / "lsan.supp";
  std::ofstream(suppressions) << "leak:libfontconfig.so\nleak:libpango\nleak:libglib\nleak:libgobject\n"
                                 "leak:libharfbuzz\nleak:libcairo\n";
  std::vector<std::string> environment{"XDG_DATA_HOME=" + (scratch / "data").string(),
                                       "ZELK_DATA_ROOT=" + (scratch / "root").string(),
                                       "ZELK_REGISTRY_ROOT=" + (scratch / "registry").string(),
                                       "ZELK_DRIVE_C=" + (scratch / "c").string(),
                                       "ZELK_DRIVE_D=" + (scratch / "d").string(),
                                       "HOME=" + scratch.string(),
                                       "LSAN_OPTIONS=suppressions=" + suppressions.string()};
  for (const char* name : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "ZELK_NETNS"}) {
    if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
  }
  return environment;
}

// The process whose parent is `parent` and whose program file is named
// `program`; 0 when there is none.
inline pid_t childRunning(pid_t parent, const std::string& program) {
  std::error_code error;
  for (const auto& entry : stdfs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = fileText(entry.path() / "stat");
    const std::size_t end = stat.rfind(')');
    if (end == std::string::npos) continue;
    char state = 0;
    int parentPid = 0;
    if (std::sscanf(stat.c_str() + end + 1, " %c %d", &state, &parentPid) != 2 || parentPid != parent) continue;
    if (stdfs::read_symlink(entry.path() / "exe", error).filename() == program) {
      return static_cast<pid_t>(std::stoi(name));
    }
  }
  return 0;
}

// Where a child's standard input comes from: the test's own, a pseudo
// terminal the test types into (as someone at the program's keyboard), or a
// pipe the test writes into.
enum class ChildInput { inherited, terminal, pipe };

// A program started with exactly the arguments and environment given, its
// standard output and error in one file. Killed when the object goes while
// it still runs, with whatever it started: a child whose input is no
// terminal leads a process group of its own (a terminal's child leads its
// session), and the group is killed, so a test that fails or times out
// leaves no simulated peer or program of a script running. A child reading
// the terminal the test was started from stays in the test's group, where
// it may read it.
class ChildProcess {
 public:
  ChildProcess(std::vector<std::string> arguments, std::vector<std::string> environment, const stdfs::path& output,
               bool terminal = false)
      : ChildProcess(std::move(arguments), std::move(environment), output,
                     terminal ? ChildInput::terminal : ChildInput::inherited) {}
  ChildProcess(std::vector<std::string> arguments, std::vector<std::string> environment, const stdfs::path& output,
               ChildInput input) {
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) return;
    int pipeEnds[2] = {-1, -1};
    if (input == ChildInput::pipe && ::pipe2(pipeEnds, O_CLOEXEC) != 0) {
      ::close(out);
      return;
    }
    std::vector<char*> argv;
    for (auto& argument : arguments)
      argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : environment)
      envp.push_back(entry.data());
    envp.push_back(nullptr);
    const bool ownGroup = input == ChildInput::pipe || (input == ChildInput::inherited && ::isatty(0) == 0);
    pid_ = input == ChildInput::terminal ? ::forkpty(&input_, nullptr, nullptr, nullptr) : ::fork();
    if (pid_ == 0) {
      if (ownGroup) ::setpgid(0, 0);
      if (input == ChildInput::pipe) ::dup2(pipeEnds[0], 0);
      ::dup2(out, 1);
      ::dup2(out, 2);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    // Again here, so the group exists before the child has run at all.
    if (ownGroup && pid_ > 0) ::setpgid(pid_, pid_);
    ::close(out);
    if (input == ChildInput::pipe) {
      ::close(pipeEnds[0]);
      input_ = pipeEnds[1];
      // A write after the program has ended fails rather than ending the test.
      ::signal(SIGPIPE, SIG_IGN);
    }
  }
  ~ChildProcess() {
    if (running()) {
      ::kill(::getpgid(pid_) == pid_ ? -pid_ : pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    closeInput();
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool started() const { return pid_ > 0; }
  bool running() {
    if (pid_ <= 0 || status_) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }
  // Sends the signal and waits for the end: the exit status (128 + the
  // signal for a program the signal ended), nullopt when it has not ended
  // within the limit.
  std::optional<int> end(int signal, std::chrono::milliseconds limit) {
    if (running()) ::kill(pid_, signal);
    eventually([this] { return !running(); }, limit);
    return status_;
  }
  // Waits for the end without asking for it.
  std::optional<int> waitForEnd(std::chrono::milliseconds limit) {
    eventually([this] { return !running(); }, limit);
    return status_;
  }
  // Types the keys on the program's terminal, or writes them into its input
  // pipe; false without either.
  bool type(const std::string& keys) {
    return input_ >= 0 && ::write(input_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  }
  // Ends the program's input (its terminal hangs up, its pipe ends).
  void closeInput() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  std::optional<int> status_;
};

}  // namespace zelktest
