#pragma once

// A scratch drive T: (a temporary folder) for the file service's tests, with
// helpers to make and read files there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/text.h"
#include "zelktest/scratch_folder.h"

class DriveFixture : public testing::Test {
 protected:
  DriveFixture() { setenv("ZELK_DRIVE_T", root_.c_str(), 1); }
  ~DriveFixture() override { unsetenv("ZELK_DRIVE_T"); }

  std::filesystem::path at(const std::string& relative) const { return root_ / relative; }
  void write(const std::string& relative, const std::string& content = "x") {
    std::filesystem::create_directories(at(relative).parent_path());
    std::ofstream(at(relative), std::ios::binary) << content;
  }
  std::string read(const std::string& relative) const {
    std::ifstream in(at(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool exists(const std::string& relative) const { return std::filesystem::exists(std::filesystem::symlink_status(at(relative))); }
  void makeReadOnly(const std::string& relative) {
    std::filesystem::permissions(at(relative),
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
  }

  zelktest::ScratchFolder scratch_{"files-test"};
  const std::filesystem::path& root_ = scratch_.path();
};
