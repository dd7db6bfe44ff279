#pragma once

// What the tests of the per-cue parts share: the real cue list, status and
// XML plug-ins on the shipped areas, cues made through the cue list's root,
// and a mediator that writes each request to a journal.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cuelist/CueList.h"
#include "platform/text.h"
#include "staticautomation/CueControlImpl.h"
#include "status/Status.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace cuetest {

// One line per request: "gpiPinChanged 3 Cue 1", "recallSnapshot Intro 2 500
// desk ua" (the flags only when set), "recallLumnetVenue 12", "setBlackout 1".
class RecordingMediator final : public staticautomation::Mediator {
 public:
  void gpiPinChanged(std::int32_t pin, staticautomation::CueControl& cue) override {
    journal.push_back("gpiPinChanged " + std::to_string(pin) + " " + plat::toUtf8(cue.name()));
  }
  void recallSnapshot(const std::wstring& name, std::int32_t switchPosition, std::int32_t crossfadeTime,
                      bool recallDesk, bool recallUA) override {
    journal.push_back("recallSnapshot " + plat::toUtf8(name) + " " + std::to_string(switchPosition) + " " +
                      std::to_string(crossfadeTime) + (recallDesk ? " desk" : "") + (recallUA ? " ua" : ""));
  }
  void recallLumnetVenue(std::int32_t venue) override {
    journal.push_back("recallLumnetVenue " + std::to_string(venue));
  }
  void setBlackout(bool active) override { journal.push_back(std::string("setBlackout ") + (active ? "1" : "0")); }

  std::vector<std::string> journal;
};

class CueFixture : public testing::Test {
 protected:
  void SetUp() override {
    host.mainDirectory = program.mainDirectory();
    host.startTestPlugins();
    cueList = cuelist::findCueList(host);
    status::Status* root = status::findStatus(host);
    ASSERT_NE(cueList, nullptr);
    ASSERT_NE(root, nullptr);
    snapshot = &root->categories().find("Snapshot");
  }
  void TearDown() override {
    cues.clear();
    host.releaseAll();
  }

  // A new cue of the model, numbered count + 1.
  cuelist::Cue& newCue(const std::wstring& snapshotName = L"Snapshot     1") {
    cueList->addCue(static_cast<double>(cueList->cues().size() + 1), snapshotName);
    std::unique_ptr<zelk::DynamicCollectionIterator<cuelist::Cue>> it(cueList->cues().iterator());
    cuelist::Cue* last = nullptr;
    for (; !it->atEnd(); it->next())
      last = it->current();
    return *last;
  }
  // The control of a new cue, at the end of the table.
  staticautomation::CueControlImpl& addCue(const std::wstring& snapshotName = L"Snapshot     1") {
    return control(newCue(snapshotName));
  }
  staticautomation::CueControlImpl& control(cuelist::Cue& cue) {
    cues.push_back(std::make_unique<staticautomation::CueControlImpl>(cue, *mediatorInUse));
    return *cues.back();
  }
  static zelk::Attribute& eventAttribute(staticautomation::CueControlImpl& cue, const char* event, const char* name) {
    return cue.cue().events().find(event).getAttributes().find(name);
  }
  zelk::Attribute& cueListAttribute(const char* name) {
    return snapshot->parameters().find("Cue List").getAttributes().find(name);
  }

  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  cuelist::CueList* cueList = nullptr;
  status::Category* snapshot = nullptr;
  RecordingMediator mediator;
  // The mediator of the controls made from now on.
  staticautomation::Mediator* mediatorInUse = &mediator;
  staticautomation::CueTable cues;
};

}  // namespace cuetest
