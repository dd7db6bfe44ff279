#pragma once

// The library tree's levels on a scratch data folder: the plug-ins "Xml",
// "Events", "Status", "MessageLog" and "Files" started in a test host over
// the built configuration, the library files of the test's own (the
// shipped form unless a test writes others), and the tree's access to the
// host and the message log set as the plug-in's start sets it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Access.h"
#include "files/Files.h"
#include "messagelog/MessageLog.h"
#include "platform/text.h"
#include "zelk/DynamicCollection.h"
#include "zelktest/files_drain.h"
#include "zelktest/message_pump.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace librarytest {

namespace stdfs = std::filesystem;
namespace clm = clipboardlibrarymanagement;

struct CollectionRow {
  std::string name, directory, isRemovable, createDefaultLibrary;
};

inline const std::vector<CollectionRow> kShippedCollections = {{"Local", "Libraries", "false", "true"},
                                                               {"USB", "Libraries", "true", "false"}};
inline const std::vector<std::string> kShippedTypes = {
    "InputChannel", "EQ", "Dynamics", "Gate", "Deesser",       "Compressor", "Limiter",
    "GEQ",          "FX", "DEQ",      "Misc", "OutputChannel", "LRC Master"};

inline std::string collectionsXml(const std::vector<CollectionRow>& rows) {
  std::string text = "<ClipboardLibraryManagement><ClipboardLibrariesCollections>";
  for (const auto& row : rows) {
    text += "<ClipboardLibrariesCollection><Name>" + row.name + "</Name><Directory>" + row.directory +
            "</Directory><IsRemovable>" + row.isRemovable + "</IsRemovable><CreateDefaultLibrary>" +
            row.createDefaultLibrary + "</CreateDefaultLibrary></ClipboardLibrariesCollection>";
  }
  return text + "</ClipboardLibrariesCollections></ClipboardLibraryManagement>";
}

inline std::string typesXml(const std::vector<std::string>& names) {
  std::string text = "<ClipboardLibraryManagement><ClipboardLibraryTypes>";
  for (const auto& name : names) {
    text += "<ClipboardLibraryType><Name>" + name + "</Name><AttributeValue>" + name +
            "</AttributeValue></ClipboardLibraryType>";
  }
  return text + "</ClipboardLibraryTypes></ClipboardLibraryManagement>";
}

inline const std::string kShippedDefaults =
    "<ClipboardLibraryManagement><ClipboardLibraries><ClipboardLibrary><Name>DEFAULT LIBRARY</Name>"
    "<IsDefault>true</IsDefault></ClipboardLibrary></ClipboardLibraries></ClipboardLibraryManagement>";

// The names of a dynamic collection's items, in order.
template <class T>
std::vector<std::string> namesOf(const zelk::DynamicCollection<T>& collection) {
  std::vector<std::string> names;
  std::unique_ptr<zelk::DynamicCollectionConstIterator<T>> it(collection.iterator());
  for (; !it->atEnd(); it->next()) {
    names.push_back(it->current()->getName());
  }
  return names;
}

// A collection sink that writes down what it hears: "added x", "removing x", "renamed x".
template <class T>
class RecordingCollectionSink : public zelk::DynamicCollectionEventSink<T> {
 public:
  void added(T* item) override { heard.push_back("added " + item->getName()); }
  void removing(T* item) override { heard.push_back("removing " + item->getName()); }
  void renamed(T* item) override { heard.push_back("renamed " + item->getName()); }
  std::vector<std::string> heard;
};

class LibraryHost : public testing::Test {
 protected:
  LibraryHost() {
    writeConfiguration("clipboardlibrarycollections.xml", collectionsXml(kShippedCollections));
    writeConfiguration("clipboardlibrariesdefault.xml", kShippedDefaults);
    writeConfiguration("clipboardlibrarytypes.xml", typesXml(kShippedTypes));
    stdfs::create_directories(data_);
    host_.product = L"Di6";
    host_.mainDirectory = program_.mainDirectory();
    host_.dataDirectory = plat::fromUtf8(data_.string());
  }
  ~LibraryHost() override {
    clm::PluginsAccess::host() = nullptr;
    clm::MessageLogAccess::log() = nullptr;
    host_.releaseAll();
  }

  // Starts the service plug-ins (and the library plug-in itself when its
  // other neighbours were added) and gives the tree the host.
  void startServices() {
    host_.startTestPlugins();
    clm::PluginsAccess::host() = &host_;
    clm::MessageLogAccess::log() = messagelog::findMessageLog(host_);
    ASSERT_NE(files::findFiles(host_), nullptr);
  }
  void SetUp() override { startServices(); }

  void writeConfiguration(const std::string& file, const std::string& text) {
    program_.write(stdfs::path("system/clipboardlibrarymanagement") / file, text);
  }
  void removeConfiguration(const std::string& file) {
    stdfs::remove(program_.system("clipboardlibrarymanagement") / file);
  }

  // Waits until the Files worker has done everything asked of it so far and
  // every completion of it has been told: its requests run, and complete, in
  // the order they were made.
  void drain() {
    const stdfs::path folder = scratch_ / ("sentinel" + std::to_string(++sentinels_));
    ASSERT_TRUE(zelktest::drainFiles(files(), folder)) << "the Files worker did not finish";
  }

  files::Files& files() { return *files::findFiles(host_); }
  // The messages of the library plug-in, oldest first: "ERROR text" or "SYSERROR text".
  std::vector<std::wstring> messages() {
    std::vector<std::wstring> texts;
    for (const auto& message : messagelog::findMessageLog(host_)->getLogmessages({L"ClipboardLibraryManagement", -1})) {
      texts.push_back((message.type == messagelog::kError      ? L"ERROR "
                       : message.type == messagelog::kSysError ? L"SYSERROR "
                                                               : L"? ") +
                      message.text);
    }
    return texts;
  }
  static std::wstring wide(const stdfs::path& path) { return plat::fromUtf8(path.string()); }
  static void write(const stdfs::path& path, const std::string& content = "<ClipboardLibrary/>") {
    stdfs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  static std::string read(const stdfs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  zelktest::ProgramFolder program_;
  const stdfs::path data_ = program_.appDataFolder();
  const stdfs::path local_ = data_ / "Libraries";
  const stdfs::path scratch_ = program_.appDataFolder() / "scratch";
  zelktest::TestHost host_;
  int sentinels_ = 0;
};

}  // namespace librarytest
