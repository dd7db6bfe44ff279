/*
 * The path recorded in SetUp is the state the helpers share: write, at and read resolve names
 * against it, and TearDown deletes the whole tree.
 */
#pragma once

// A fresh folder per test, removed afterwards, with paths in the wide form
// the XML layer takes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/text.h"

class TempFolder : public testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelkxml-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

public:
  std::wstring write(const std::string& name, const std::string& content) const {
    // The temporary stream closes at the end of this statement, so the content is written out
    // before the path is returned.
    std::ofstream(folder_ / name, std::ios::binary) << content;
    return at(name);
  }
  std::wstring at(const std::string& name) const { return plat::fromUtf8((folder_ / name).string()); }
  std::string read(const std::string& name) const {
    std::ostringstream content;
    content << std::ifstream(folder_ / name, std::ios::binary).rdbuf();
    return content.str();
  }

protected:
  std::filesystem::path folder_;
};
