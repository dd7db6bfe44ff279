#pragma once

// The racks' programs of a road test beside a console run in-process on the
// built program folder: a Di6's racks behind ZelkCoreSim (its --model
// answers for them), a Ke1's rack ZelkIoRack on a pseudo-terminal behind the
// SPI core ZelkSpiCoreSim. Each rack takes lines on a command fifo in the
// scratch folder (send); its output is "rack.txt" there, the SPI core's
// "core.txt". start(model) brings them up and names, for a Ke1, the SPI
// core's socket and the rack's serial link for the host to come; the
// programs end, and those names go, with the object (after the host).

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "zelktest/program_process.h"

namespace zelktest {

class RackPrograms {
 public:
  RackPrograms(stdfs::path out, stdfs::path scratch) : out_(std::move(out)), scratch_(std::move(scratch)) {}
  ~RackPrograms() {
    rack_.reset();
    core_.reset();
    ::unsetenv("ZELK_SERIAL_B");
    ::unsetenv("ZELK_FTDI_SIMULATOR");
  }
  RackPrograms(const RackPrograms&) = delete;
  RackPrograms& operator=(const RackPrograms&) = delete;

  // "di6" or "ke1"; false, with why, when a program did not come up. A
  // network model's ZelkCoreSim takes the core arguments after its own
  // ("--meters", "-20,0").
  bool start(const std::string& model, std::string* why, const std::vector<std::string>& coreArguments = {}) {
    if (::mkfifo(commands().c_str(), 0600) != 0) return fail(why, "no command fifo");
    if (model != "ke1") {
      std::vector<std::string> arguments{(out_ / "ZelkCoreSim").string(), "--model", model};
      arguments.insert(arguments.end(), coreArguments.begin(), coreArguments.end());
      return startRack(std::move(arguments), "listening", why);
    }
    const std::string socket = (scratch_ / "spicore").string();
    core_ = std::make_unique<ChildProcess>(std::vector<std::string>{(out_ / "ZelkSpiCoreSim").string(), "--socket",
                                                                    socket, "--dsps", "4", "--serial", "A"},
                                           programEnvironment(scratch_), coreOutput());
    if (!core_->started() || !eventually([&] { return stdfs::exists(socket); }, std::chrono::seconds(60)))
      return fail(why, "the SPI core did not come: " + fileText(coreOutput()));
    const std::string link = (scratch_ / "iorack").string();
    if (!startRack({(out_ / "ZelkIoRack").string(), "--model", "ke1", "--link", link}, "Start the console with", why))
      return false;
    ::setenv("ZELK_FTDI_SIMULATOR", socket.c_str(), 1);
    ::setenv("ZELK_SERIAL_B", link.c_str(), 1);
    return true;
  }

  // One command line to the rack ("gpi 0 1 1").
  bool send(const std::string& line) const {
    const int fd = ::open(commands().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const std::string text = line + "\n";
    const bool whole = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return whole;
  }

  stdfs::path rackOutput() const { return scratch_ / "rack.txt"; }
  stdfs::path coreOutput() const { return scratch_ / "core.txt"; }
  // What the programs wrote, for a failed test's report.
  std::string outputs() const {
    return "The rack's output:\n" + fileText(rackOutput()) + "\nThe core's output:\n" + fileText(coreOutput());
  }

 private:
  std::string commands() const { return (scratch_ / "commands").string(); }
  static bool fail(std::string* why, const std::string& text) {
    if (why != nullptr) *why = text;
    return false;
  }
  bool startRack(std::vector<std::string> arguments, const char* ready, std::string* why) {
    arguments.push_back("--commands");
    arguments.push_back(commands());
    rack_ = std::make_unique<ChildProcess>(arguments, programEnvironment(scratch_), rackOutput());
    if (!rack_->started() ||
        !eventually([&] { return fileText(rackOutput()).find(ready) != std::string::npos; }, std::chrono::seconds(60)))
      return fail(why, "the rack did not come: " + fileText(rackOutput()));
    return true;
  }

  stdfs::path out_;
  stdfs::path scratch_;
  std::unique_ptr<ChildProcess> core_;
  std::unique_ptr<ChildProcess> rack_;
};

}  // namespace zelktest
