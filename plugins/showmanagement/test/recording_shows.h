#pragma once

// A test double of the plug-in "StaticAutomation" for the show lists: each
// show operation goes to a journal ("saveShowAs <folder>", "renameShow <old>
// <new>", "forgetShow <folder>", "saveShow <folder>"), and saveShowAs leaves
// the folder a show, as the real save does once its files are written. It
// has no snapshot control and no cue list control.

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/text.h"
#include "staticautomation/StaticAutomation.h"
#include "zelktest/plugin_stub.h"

namespace showstest {

class RecordingShows final : public zelktest::PluginStub<staticautomation::ZelkStaticAutomation>,
                             public staticautomation::StaticAutomation {
 public:
  RecordingShows() : PluginStub(staticautomation::ZelkStaticAutomation::pluginName) {}

  staticautomation::StaticAutomation& staticAutomation() override { return *this; }
  staticautomation::CueListControl* cueListControl() override { return nullptr; }
  void saveShowAs(const std::wstring& folder) override {
    calls.push_back(L"saveShowAs " + folder);
    const std::filesystem::path path(plat::toUtf8(plat::fs::mapPath(folder)));
    std::filesystem::create_directories(path / "Snapshots");
    std::ofstream(path / "Show.snp_v3", std::ios::binary) << "saved";
  }
  void renameShow(const std::wstring& oldFolder, const std::wstring& newFolder) override {
    calls.push_back(L"renameShow " + oldFolder + L" " + newFolder);
  }
  void forgetShow(const std::wstring& folder) override { calls.push_back(L"forgetShow " + folder); }
  void saveShow(const std::wstring& folder) override { calls.push_back(L"saveShow " + folder); }
  void saveCurrentShow() override { calls.push_back(L"saveCurrentShow"); }
  void resumeHibernate() override {}
  void prepareHibernate(std::int32_t) override {}
  staticautomation::SnapshotControl& snapshotControl() override {
    throw std::logic_error("the recording shows have no snapshot control");
  }

  std::vector<std::wstring> calls;
};

}  // namespace showstest
