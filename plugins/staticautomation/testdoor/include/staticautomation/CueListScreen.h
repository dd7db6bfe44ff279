#pragma once

// The cue list page of the control bay: its touch keys "CueList - New Cue",
// "CueList - Dublicate Cue", "CueList - Move Cue", "CueList - Control
// Touch", "CueList - All Touch" and "CueList - Shift Touch", the page's up
// and down keys (a held key repeats faster the longer it is held), and the
// questions before deleting or updating cues: "CueList - Delete Cue",
// "Update Snapshot" and "CueList - Update Cue" pulse their confirmation keys
// while cues are stored and filter mode is off; the answer in the bay's
// "ConfirmedAction" ("DeleteSelectedCue", "UpdateSelectedSnapshot") does it.
// New, duplicate and move do nothing in filter mode. The page serves the
// last control bay of the desk; a desk without one has a page that reacts
// to nothing. Main thread only.

#include <cstdint>

#include "events/AutoScroll.h"
#include "virtualdesk/TouchScreen.h"
#include "zelk/Attribute.h"

namespace events {
class Events;
}
namespace zelk {
class Plugins;
}

namespace staticautomation {

class ScreenControl;
class SnapshotControl;

class CueListScreen final : public util::TouchScreen<0>, public util::AutoScroll {
 public:
  enum Button : std::int32_t {
    kNewCue = 1,
    kDuplicateCue = 2,
    kMoveCue = 3,
    kControlTouch = 4,
    kAllTouch = 5,
    kShiftTouch = 6
  };

  CueListScreen(zelk::Plugins& host, events::Events& events, ScreenControl& screen, SnapshotControl& snapshots);
  ~CueListScreen() override;
  CueListScreen(const CueListScreen&) = delete;
  CueListScreen& operator=(const CueListScreen&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  bool filterMode() const { return filterMode_; }
  bool servesABay() const { return confirmedAction_ != nullptr; }

 protected:
  void buttonPressed(std::int32_t id) override;
  void scrollUp() override;
  void scrollDown() override;

 private:
  // The question's key pulsed when cues are stored, the key pressed and
  // filter mode off.
  void ask(const zelk::Attribute& key, zelk::Attribute* question);
  template <class Visit>
  void forEachWatched(Visit&& visit);

  ScreenControl& screen_;
  SnapshotControl& snapshots_;
  zelk::Attribute* cueUp_ = nullptr;
  zelk::Attribute* cueDown_ = nullptr;
  zelk::Attribute* deleteCue_ = nullptr;
  zelk::Attribute* updateSnapshot_ = nullptr;
  zelk::Attribute* updateCue_ = nullptr;
  zelk::Attribute* confirmDeleteCue_ = nullptr;
  zelk::Attribute* confirmUpdateCue_ = nullptr;
  zelk::Attribute* confirmUpdateSnapshot_ = nullptr;
  zelk::Attribute* confirmedAction_ = nullptr;
  zelk::Attribute* storedCues_ = nullptr;
  zelk::Attribute* touchMove_ = nullptr;
  zelk::Attribute* startFilterMode_ = nullptr;
  bool filterMode_ = false;
};

}  // namespace staticautomation
