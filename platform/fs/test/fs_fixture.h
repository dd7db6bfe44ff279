#pragma once

// A fresh folder per test, with the data root pointed at it, so no test
// touches the real home folder or sees another test's files.

#include <gtest/gtest.h>
#include <grp.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "platform/text.h"
#include "zelktest/env_guard.h"
#include "zelktest/scratch_folder.h"

namespace fstest {

namespace stdfs = std::filesystem;

using zelktest::EnvGuard;

class TempFolderTest : public ::testing::Test {
 protected:

  // The Linux path of a name below the test folder, as the system's text.
  std::wstring at(const std::string& relative) const { return plat::fromUtf8((root_ / relative).string()); }
  stdfs::path path(const std::string& relative) const { return root_ / relative; }

  void writeText(const std::string& relative, const std::string& content) const {
    stdfs::create_directories(path(relative).parent_path());
    std::ofstream(path(relative), std::ios::binary) << content;
  }
  std::string readText(const std::string& relative) const {
    std::ifstream in(path(relative), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  // Names in a folder as the kernel lists them, to see leftovers.
  std::size_t entryCount(const std::string& relative) const {
    return static_cast<std::size_t>(std::distance(stdfs::directory_iterator(path(relative)), {}));
  }

  // Read-only entries a test leaves do not stop the clean-up.
  zelktest::ScratchFolder scratch_{"zelk-test"};
  const stdfs::path& root_ = scratch_.path();
};

// Runs a check as a user who is refused what permissions forbid: in a child
// process, as "nobody" when the tests run as root (root reads any folder).
// The check's result is the child's exit code; -1 when it did not exit.
inline int runWithoutPrivileges(const std::function<int()>& check) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
                             ::setresuid(65534, 65534, 65534) != 0)) {
      ::_exit(100);
    }
    ::_exit(check());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace fstest
