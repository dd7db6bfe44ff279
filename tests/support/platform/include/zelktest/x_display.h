#pragma once

// A private X server (Xvfb) for tests that start a real window program or
// show windows of their own: the
// server picks a free display number itself, so tests side by side never race
// for one. The test reaches the program's window only as a user would, with
// the pointer and the keyboard.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace zelktest {

class XDisplay {
 public:
  XDisplay() = default;
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;
  ~XDisplay() {
    if (probe_ != nullptr) XCloseDisplay(probe_);
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }

  static std::filesystem::path findXvfb() {
    const char* path = std::getenv("PATH");
    const std::string dirs = path != nullptr ? path : "/usr/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
      const std::size_t end = std::min(dirs.find(':', start), dirs.size());
      const auto candidate = std::filesystem::path(dirs.substr(start, end - start)) / "Xvfb";
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
      start = end + 1;
    }
    return {};
  }

  // Starts the server with one screen of that size and depth; its display
  // name, empty when it failed. The test links X11 and XTest.
  std::string start(const std::filesystem::path& xvfb, const std::string& screen = "1024x768x24") {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const std::string program = xvfb.string(), writeFd = std::to_string(fds[1]);
    // -noreset: by default the server starts afresh whenever its last client
    // leaves, closing any connection made meanwhile; the keymap compiler it
    // runs at start is such a client, so a test's first connection could be
    // reset (seen on loaded machines as "Connection reset by peer").
    std::vector<std::string> args = {program, "-displayfd", writeFd, "-screen", "0",
                                     screen,  "-nolisten",  "tcp",   "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), environ);
    ::close(fds[1]);
    std::string number;
    pollfd pfd{fds[0], POLLIN, 0};
    char c = 0;
    while (spawned == 0 && ::poll(&pfd, 1, 10000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n')
      number += c;
    ::close(fds[0]);
    if (number.empty()) return {};
    const std::string name = ":" + number;
    probe_ = XOpenDisplay(name.c_str());
    return probe_ != nullptr ? name : std::string();
  }

  // The test's own connection to the server, for its synthetic input.
  Display* probe() const { return probe_; }

  // Moves the pointer to the point; whether a window is shown there.
  bool windowAt(int x, int y) {
    XTestFakeMotionEvent(probe_, 0, x, y, CurrentTime);
    XSync(probe_, False);
    ::Window root = 0, child = 0;
    int rx, ry, wx, wy;
    unsigned mask;
    XQueryPointer(probe_, DefaultRootWindow(probe_), &root, &child, &rx, &ry, &wx, &wy, &mask);
    return child != 0;
  }

  // Presses and releases the key; it goes to the window under the pointer.
  void press(KeySym key) {
    const KeyCode code = XKeysymToKeycode(probe_, key);
    XTestFakeKeyEvent(probe_, code, True, CurrentTime);
    XTestFakeKeyEvent(probe_, code, False, CurrentTime);
    XSync(probe_, False);
  }

 private:
  pid_t pid_ = 0;
  Display* probe_ = nullptr;
};

}  // namespace zelktest

// Xlib defines common words as macros; a file compiled after this header in
// the same unit (a unity batch) must not see them.
#undef Bool
#undef False
#undef None
#undef Status
#undef True
