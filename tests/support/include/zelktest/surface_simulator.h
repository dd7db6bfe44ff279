#pragma once

// The program ZelkSurfaceSim of the build playing a model's surface bays for
// the plug-ins a test starts in its own process: its sockets and its command
// fifo in a folder of the test's scratch folder, its output (every change of
// an output image, by element name) in a file there. ZELK_SURFACE_SIMULATOR
// names the folder while the object lives, so a host started after it finds
// the bays; the host must be stopped before the object goes.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "zelktest/program_process.h"

namespace zelktest {

class SurfaceSimulator {
 public:
  // Starts the simulator on the model's word ("di6", "ke1") from the
  // program folder `out`; started() tells whether its first socket came.
  SurfaceSimulator(const stdfs::path& out, const stdfs::path& scratch, const std::string& model)
      : folder_(scratch / "surface"), output_(scratch / "surface.out") {
    stdfs::create_directories(folder_);
    if (::mkfifo((folder_ / "commands").c_str(), 0600) != 0) return;
    commands_ = ::open((folder_ / "commands").c_str(), O_RDWR | O_CLOEXEC);
    if (commands_ < 0) return;
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/bin/sh", "-c", "exec \"$0\" --model \"$2\" --socket \"$1\" <\"$1/commands\"",
                                 (out / "ZelkSurfaceSim").string(), folder_.string(), model},
        programEnvironment(scratch), output_);
    if (!eventually([&] { return stdfs::exists(folder_ / "port0"); }, std::chrono::seconds(10))) return;
    ::setenv("ZELK_SURFACE_SIMULATOR", folder_.c_str(), 1);
    started_ = true;
  }
  ~SurfaceSimulator() {
    ::unsetenv("ZELK_SURFACE_SIMULATOR");
    if (commands_ >= 0) {
      type("quit");
      ::close(commands_);
    }
    if (process_) process_->end(SIGTERM, std::chrono::seconds(5));
  }
  SurfaceSimulator(const SurfaceSimulator&) = delete;
  SurfaceSimulator& operator=(const SurfaceSimulator&) = delete;

  bool started() const { return started_; }
  // One command line ("fader 1 1 400"); false when it could not be written whole.
  bool type(const std::string& line) const {
    const std::string text = line + "\n";
    return commands_ >= 0 && ::write(commands_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }
  // What the simulator printed so far.
  std::string output() const { return fileText(output_); }

 private:
  stdfs::path folder_;
  stdfs::path output_;
  int commands_ = -1;
  std::unique_ptr<ChildProcess> process_;
  bool started_ = false;
};

}  // namespace zelktest
