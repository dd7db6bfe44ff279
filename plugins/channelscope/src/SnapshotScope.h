#pragma once

// The snapshot-scope page: which parameter groups of which channel kinds a
// snapshot recall restores. Its groups come from system\scope\scope.xml; each
// group's switches are long attributes of the status parameter "Snapshot
// Scope" ("<type> <group> <item>") that a control keeps in step with the
// "Scope" (or, while "Start Filter Mode" is on, the "AutoMode") switches of
// the isolation tree "Snapshot". The page's buttons on "Rovudivado 1" toggle
// a whole group (press and release) or open its lamp (hold). Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "isolation/Isolation.h"
#include "virtualdesk/TouchScreen.h"
#include "zelk/Attribute.h"
#include "zelk/Collection.h"
#include "zelk/Plugins.h"

namespace channelscope {

// One scope group: its status switches, their isolation switches and the
// group's "... ParameterState" (0 none on, 2 all on, 1 otherwise).
class SnapshotScopeControl final : public zelk::AttributeEventSink {
 public:
  using Key = std::pair<std::wstring, std::wstring>;  // (group, item)
  struct Group {
    std::wstring name;
    std::vector<std::wstring> items;
  };

  // The channel form (Input, Bus, Misc, VCA); additional.name "None" for none.
  // The effect form when type is "Effect". A status switch without an
  // isolation switch of its key is traced and switches nothing there.
  SnapshotScopeControl(const std::wstring& type, const Group& group, const Group& additional,
                       zelk::Attributes& snapshotScope, zelk::Attribute& startFilterMode, isolation::Tree& snapshot);
  ~SnapshotScopeControl();
  SnapshotScopeControl(const SnapshotScopeControl&) = delete;
  SnapshotScopeControl& operator=(const SnapshotScopeControl&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  // All switches of the group off when the first (by key) is on, else all on.
  void toggle();

 private:
  void changed(zelk::Attribute& attribute);
  void takeIsolation(const Key& key, zelk::Attributes& switches);

  zelk::Attribute& startFilterMode_;
  zelk::Attribute* busEqGeq_ = nullptr;
  zelk::Attribute* state_ = nullptr;
  std::map<Key, zelk::Attribute*> status_;
  std::map<Key, zelk::Attribute*> scope_;
  std::map<Key, zelk::Attribute*> autoMode_;
  std::multimap<zelk::Attribute*, zelk::Attribute*> statusToScope_;
  std::multimap<zelk::Attribute*, zelk::Attribute*> statusToAutoMode_;
};

class SnapshotScopeSelection final : public util::TouchScreen<0> {
 public:
  // Raises for a missing status attribute, isolation tree, isolation group
  // or isolation item; without "Rovudivado 1" the page
  // has no controls and no buttons.
  explicit SnapshotScopeSelection(zelk::Plugins& host);
  ~SnapshotScopeSelection() override;

  std::size_t controlCount() const { return controls_.size(); }

 protected:
  void buttonPressed(std::int32_t id) override;

 private:
  struct Row {
    std::int32_t id;
    std::string name;
  };
  void handleScreenButton(std::int32_t id);

  std::map<std::int32_t, std::unique_ptr<SnapshotScopeControl>> controls_;
  std::map<std::string, zelk::Attribute*> lamps_;
  std::map<std::int32_t, std::pair<std::string, zelk::Attribute*>> buttons_;  // id -> (name, button "Value")
};

}  // namespace channelscope
