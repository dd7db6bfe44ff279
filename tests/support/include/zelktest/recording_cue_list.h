#pragma once

// A test double of the plug-in "StaticAutomation" and of its cue-list
// control: every channel name it is told goes to a journal the test reads,
// in order, and so does every call of the snapshot control (one line each:
// "insertCue <name>", "clearCues", "snapshotRead <level> <path>", ...,
// "recallCueByName <name>", "midiEventsChanged <kind>", "refreshCueScopes";
// a scope change as "scopeChanged <name>" when the name is "notPerChannel"). Its cues are those
// the test puts into cues (not owned): cueAt and cueByNumber answer from
// them. The show operations of the service do nothing; it has no snapshot
// control.
// The test owns the object: add it to a zelktest::TestHost with add(), or
// hand it to a snapshot control as its cue list control. A test using it
// links zelk_door_StaticAutomation.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text.h"
#include "staticautomation/StaticAutomation.h"
#include "zelktest/plugin_stub.h"

namespace zelktest {

class RecordingCueList final : public PluginStub<staticautomation::ZelkStaticAutomation>,
                               public staticautomation::StaticAutomation,
                               public staticautomation::CueListControl {
 public:
  RecordingCueList() : PluginStub(staticautomation::ZelkStaticAutomation::pluginName) {}

  staticautomation::StaticAutomation& staticAutomation() override { return *this; }
  staticautomation::CueListControl* cueListControl() override { return this; }
  void saveShowAs(const std::wstring&) override {}
  void renameShow(const std::wstring&, const std::wstring&) override {}
  void forgetShow(const std::wstring&) override {}
  void saveShow(const std::wstring&) override {}
  void saveCurrentShow() override {}
  void resumeHibernate() override {}
  void prepareHibernate(std::int32_t) override {}
  staticautomation::SnapshotControl& snapshotControl() override {
    throw std::logic_error("the recording cue list has no snapshot control");
  }

  void scopeChanged(const std::string& name) override {
    if (name == "notPerChannel") {
      calls.push_back("scopeChanged " + name);
    } else {
      told.push_back(name);
    }
  }
  void insertCue(const std::wstring& snapshotName, bool) override {
    calls.push_back("insertCue " + narrow(snapshotName));
  }
  void clearCues() override { calls.push_back("clearCues"); }
  void snapshotRead(const std::string& level, const std::wstring& path) override {
    calls.push_back("snapshotRead " + level + " " + narrow(path));
  }
  void snapshotWritten(const std::string& level, const std::wstring& path) override {
    calls.push_back("snapshotWritten " + level + " " + narrow(path));
  }
  void snapshotReadFailed(const std::string& level, const std::wstring& path, bool) override {
    calls.push_back("snapshotReadFailed " + level + " " + narrow(path));
  }
  void refreshCueScopes() override { calls.push_back("refreshCueScopes"); }
  // The operations nobody here asks of it.
  void cueListChanged(std::int32_t) override {}
  void applyScopeAttributeToSelection(zelk::Attribute&) override {}
  double cueNumberByName(const std::string&) override { return 0.0; }
  void setPreview(bool) override {}
  void uaSnapshotRead() override {}
  void setFlag2(bool) override {}
  void setFlag1(bool) override {}
  void addEventSink(staticautomation::CueListControlEventSink* sink) override {
    if (std::find(sinks.begin(), sinks.end(), sink) == sinks.end()) sinks.push_back(sink);
  }
  void removeEventSink(staticautomation::CueListControlEventSink* sink) override {
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
  }
  void recallCueByName(const std::string& cueItemName) override { calls.push_back("recallCueByName " + cueItemName); }
  void midiEventsChanged(std::int32_t kind) override { calls.push_back("midiEventsChanged " + std::to_string(kind)); }
  staticautomation::CueControl* cueByNumber(double number) override {
    for (staticautomation::CueControl* cue : cues) {
      if (cue->cueNumber() == number) return cue;
    }
    return number == 0.0 && !cues.empty() ? cues.front() : nullptr;
  }
  staticautomation::CueControl* cueAt(std::int32_t position) override {
    return position >= 0 && static_cast<std::size_t>(position) < cues.size() ? cues[position] : nullptr;
  }

  std::vector<std::string> told;
  std::vector<std::string> calls;
  std::vector<staticautomation::CueControl*> cues;
  std::vector<staticautomation::CueListControlEventSink*> sinks;

 private:
  static std::string narrow(const std::wstring& text) { return plat::toUtf8(text); }
};

}  // namespace zelktest
