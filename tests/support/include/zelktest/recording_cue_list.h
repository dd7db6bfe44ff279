#pragma once

// A test double of the plug-in "StaticAutomation": its cue-list control
// writes every channel name it is told to a journal the test reads, in order.
// The test owns the object: add it to a zelktest::TestHost with add(). A test
// using it links zelk_door_StaticAutomation.

#include <string>
#include <vector>

#include "staticautomation/StaticAutomation.h"
#include "zelktest/plugin_stub.h"

namespace zelktest {

class RecordingCueList final : public PluginStub<staticautomation::ZelkStaticAutomation>,
                               public staticautomation::StaticAutomation,
                               public staticautomation::CueListControl {
 public:
  RecordingCueList() : PluginStub(staticautomation::ZelkStaticAutomation::pluginName) {}

  staticautomation::StaticAutomation& staticAutomation() override { return *this; }
  staticautomation::CueListControl& cueListControl() override { return *this; }
  void scopeChanged(const std::string& channelName) override { told.push_back(channelName); }

  std::vector<std::string> told;
};

}  // namespace zelktest
