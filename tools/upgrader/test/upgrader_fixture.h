#pragma once

// A fresh folder per test, with drives C and D and the data root inside it,
// and helpers that make packages at run time.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "upgrader/CompressedFile.h"
#include "upgrader/PackageWriter.h"
#include "zelktest/env_guard.h"

namespace upgradertest {

namespace stdfs = std::filesystem;

using zelktest::EnvGuard;

class ProgressRecorder : public CompressedFileEventSink {
 public:
  void progress(double fraction) override { fractions.push_back(fraction); }
  std::vector<double> fractions;
};

// One entry of a package made by a test.
struct Item {
  enum Kind { file, folder, link, device } kind = file;
  std::string name;
  std::string bytes;  // the content, or the link's target
  unsigned mode = 0644;
};

inline Item fileItem(std::string name, std::string bytes, unsigned mode = 0644) {
  return {Item::file, std::move(name), std::move(bytes), mode};
}
inline Item folderItem(std::string name) { return {Item::folder, std::move(name), {}, 0755}; }

class UpgraderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (stdfs::temp_directory_path() / "zelk-upgrader-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    stdfs::create_directories(root_ / "c");
    stdfs::create_directories(root_ / "d");
    driveC_.emplace("ZELK_DRIVE_C", (root_ / "c").string());
    driveD_.emplace("ZELK_DRIVE_D", (root_ / "d").string());
    dataRoot_.emplace("ZELK_DATA_ROOT", (root_ / "data").string());
  }
  void TearDown() override {
    std::error_code ignored;
    for (const auto& entry : stdfs::recursive_directory_iterator(root_, ignored)) {
      if (!entry.is_symlink()) {
        stdfs::permissions(entry.path(), stdfs::perms::owner_all, stdfs::perm_options::add, ignored);
      }
    }
    stdfs::remove_all(root_, ignored);
  }

  stdfs::path at(const std::string& relative) const { return root_ / relative; }
  std::wstring wide(const std::string& relative) const { return plat::fromUtf8(at(relative).string()); }
  void write(const std::string& relative, const std::string& bytes = {}) const {
    stdfs::create_directories(at(relative).parent_path());
    std::ofstream(at(relative), std::ios::binary) << bytes;
  }
  std::string read(const std::string& relative) const {
    std::ifstream in(at(relative), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool exists(const std::string& relative) const {
    std::error_code ignored;
    return stdfs::exists(stdfs::symlink_status(at(relative), ignored));
  }

  // Makes a package at the relative path (".7z" or ".zip") with the items in order.
  std::wstring package(const std::string& relative, const std::vector<Item>& items,
                       const std::wstring& password = L"Plomek") const {
    stdfs::create_directories(at(relative).parent_path());
    PackageOptions options;
    options.zipPassword = password;
    const auto writer = createPackageWriter(wide(relative), options);
    for (const Item& item : items) {
      switch (item.kind) {
        case Item::file: writer->addFile(item.name, item.bytes, item.mode); break;
        case Item::folder: writer->addFolder(item.name); break;
        case Item::link: writer->addSymbolicLink(item.name, item.bytes); break;
        case Item::device: writer->addDevice(item.name); break;
      }
    }
    writer->finish();
    return wide(relative);
  }

  // An open reader of the kind over a package made of the items.
  std::unique_ptr<CompressedFile> opened(int kind, const std::vector<Item>& items, CompressedFileEventSink* sink = nullptr) {
    const std::wstring path = package(kind == sevenZipArchive ? "package.7z" : "package.zip", items);
    auto reader = createCompressedFile(kind, L"Plomek");
    EXPECT_TRUE(reader->open(path, sink));
    return reader;
  }

  stdfs::path root_;

 private:
  std::optional<EnvGuard> driveC_, driveD_, dataRoot_;
};

// The text of a deskupdater exception thrown by the call, or "(nothing thrown)".
template <typename Call>
std::wstring thrownText(Call&& call) {
  try {
    call();
  } catch (const deskupdater::Exception& failure) {
    return failure.text();
  }
  return L"(nothing thrown)";
}

}  // namespace upgradertest
