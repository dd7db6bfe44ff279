#pragma once

// The recall scope of the cues. The scope lives in three places: the scope
// channels of the isolation tree "Snapshot" (each channel's "Scope"), the
// parameter groups of the status "Snapshot"\"Snapshot Scope" that the scope
// page shows, and each cue's event "SnapshotScope" (the same group names,
// and "Channel <name>" per scope channel). While per-cue scope is on, the
// current cue's scope is loaded into the desk's (or stored from it), and a
// group or channel the operator switches goes into the current cue and,
// where the selection holds the current cue and more, into every selected
// cue. "Scope All" and "Scope None" switch every group. The cue list control
// makes it and calls it. A name the cue's scope lacks is traced once and
// skipped. Main thread only.

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "zelk/Attribute.h"
#include "zelk/Collection.h"

namespace cuelist {
class Cue;
}
namespace isolation {
class Isolation;
}
namespace status {
class Status;
}

namespace staticautomation {

class CueListControl;

class SnapshotScopeControl final : public zelk::AttributeEventSink {
 public:
  // A scope channel: its name and its "Scope".
  struct Channel {
    std::string name;
    zelk::Attribute* scope = nullptr;
  };

  // Watches "Scope All", "Scope None" and every group of statusScope whose
  // name holds neither "SnapScope" nor "ParameterState".
  SnapshotScopeControl(CueListControl& control, zelk::Attributes& statusScope, zelk::Attribute& scopeAll,
                       zelk::Attribute& scopeNone, std::vector<Channel> channels);
  // On the status tree's "Snapshot Scope" and "Cue Global Controls" and the
  // isolation tree "Snapshot"'s scope channels; zelk::NotFoundException for
  // a missing item, attribute or tree.
  static std::unique_ptr<SnapshotScopeControl> onTrees(CueListControl& control, status::Status& status,
                                                       isolation::Isolation& isolation);
  ~SnapshotScopeControl();
  SnapshotScopeControl(const SnapshotScopeControl&) = delete;
  SnapshotScopeControl& operator=(const SnapshotScopeControl&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // Per-cue scope on (the current cue's scope into the desk's) or off (the
  // desk's scope empty).
  void setActive(bool on);
  bool active() const { return active_; }
  // While per-cue scope is on, the cue becomes the current one: its scope
  // goes into the desk's (store false) or takes the desk's (store true).
  void syncCueScope(cuelist::Cue& cue, bool store);
  // The current cue has none (no cue is current).
  void forgetCue() { cueScope_ = nullptr; }
  // The cue leaves the cue list: when it is the current one, none is.
  void cueGoing(cuelist::Cue& cue);
  bool hasCue() const { return cueScope_ != nullptr; }
  // The scope channel's "Scope" into the current cue (and the selection).
  void channelScopeChanged(const std::string& channelName);
  // The cue's three VCA groups on when all three are off; the cue becomes
  // the current one.
  void enableVcaScopeIfNone(cuelist::Cue& cue);
  // Everything in scope.
  void resetScope();

  const std::vector<std::string>& groupNames() const { return groupNames_; }

 private:
  struct Group {
    std::string name;
    zelk::Attribute* status = nullptr;
  };
  // The cue's flag of that name; null (traced once per name) when it has none.
  zelk::Attribute* cueFlag(const std::string& name);
  void allGroups(std::int32_t first, std::int32_t then);

  CueListControl& control_;
  zelk::Attributes& statusScope_;
  zelk::Attribute& scopeAll_;
  zelk::Attribute& scopeNone_;
  std::vector<Channel> channels_;
  // "Channel " and the channel's name, per channel.
  std::vector<std::string> channelFlags_;
  std::vector<Group> groups_;
  std::vector<std::string> groupNames_;
  std::unordered_map<std::string, zelk::Attribute*> groupByName_;
  zelk::Attributes* cueScope_ = nullptr;
  std::unordered_set<std::string> traced_;
  bool active_ = true;
  // The desk's scope is being loaded from the current cue: its groups'
  // changes are the cue's own and go nowhere.
  bool loading_ = false;
};

}  // namespace staticautomation
