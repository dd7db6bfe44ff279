#pragma once

// A scratch drive T: (a temporary folder) for the file service's tests, with
// helpers to make and read files there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "platform/text.h"

class DriveFixture : public testing::Test {
 protected:
  DriveFixture()
      : root_(std::filesystem::temp_directory_path() /
              ("files-test-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    setenv("ZELK_DRIVE_T", root_.c_str(), 1);
  }
  ~DriveFixture() override {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_, ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                   ignored);
    }
    std::filesystem::remove_all(root_, ignored);
    unsetenv("ZELK_DRIVE_T");
  }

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

  std::filesystem::path root_;
};
