/*
 * Connects the keys of the cue list page with the screen and snapshot controls. A change arrives
 * in attributeChanged, which compares the changed attribute's address with the pointers found by
 * the constructor and then carries out a confirmed action, raises a confirmation question, drives
 * scrolling or hands the change to the touch base. The twelve page attributes are taken together
 * or not at all, so a non-null confirmedAction_ stands for the whole set. filterMode_ mirrors one
 * of them and holds back the keys that store, duplicate, move, delete or update.
 */
#include "staticautomation/CueListScreen.h"

#include <algorithm>
#include <array>

#include "staticautomation/SnapshotControl.h"
#include "staticautomation/StaticAutomation.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/HandlerGuard.h"
#include "zelk/Plugins.h"

namespace staticautomation {

namespace {

constexpr wchar_t kPageModule[] = L"StaticAutomation";

// The last bay whose "Bay Type" names a control bay; null for none.
virtualdesk::Bay* lastControlBay(virtualdesk::VirtualDesk& desk) {
  virtualdesk::Bay* found = nullptr;
  // The loop does not stop at a match: with control bays at positions 0 and 3 the result is the
  // bay at 3.
  for (std::size_t i = 0; i < desk.bays().getCount(); ++i) {
    virtualdesk::Bay& bay = desk.bays().getAt(i);
    const zelk::Attribute* type = bay.getAttributes().lookup("Bay Type");
    // A bay without the attribute is passed over, and the word may stand anywhere in the text, so
    // a type with a number behind it matches too.
    if (type != nullptr && type->getValueAsString().find(L"Rovudivado") != std::wstring::npos) found = &bay;
  }
  return found;
}

// Gives null when either the button or its "Value" is absent, which lets the constructor test the
// results of its lookups in one place.
zelk::Attribute* pageKey(virtualdesk::Bay& bay, const char* name) {
  virtualdesk::Button* button = bay.buttons().lookup(name);
  return button != nullptr ? button->getAttributes().lookup("Value") : nullptr;
}

// Null travels through every level: a missing status tree, category, parameter or attribute ends
// in the same null result.
zelk::Attribute* pageStatus(status::Status* status, const char* item, const char* name) {
  if (status == nullptr) return nullptr;
  status::Category* snapshot = status->categories().lookup("Snapshot");
  status::Parameter* found = snapshot != nullptr ? snapshot->parameters().lookup(item) : nullptr;
  return found != nullptr ? found->getAttributes().lookup(name) : nullptr;
}

// Ends at 0, so the next pulse is again a step from 0 to 1.
void pulse(zelk::Attribute& key) {
  key.setValue(std::int32_t{1});
  key.setValue(std::int32_t{0});
}

}  // namespace

CueListScreen::CueListScreen(zelk::Plugins& host, events::Events& events, ScreenControl& screen,
                             SnapshotControl& snapshots)
    : AutoScroll(events), screen_(screen), snapshots_(snapshots) {
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
  virtualdesk::Bay* bay = desk != nullptr ? lastControlBay(*desk) : nullptr;
  if (bay != nullptr) {
    init(*bay, false);
    status::Status* status = status::findStatus(host);
    // The positions here are used as plain indexes below; a lookup inserted in the middle shifts
    // the ones after it.
    const std::array<zelk::Attribute*, 12> found = {pageKey(*bay, "CueList - Cue Up"),
                                                    pageKey(*bay, "CueList - Cue Down"),
                                                    pageKey(*bay, "CueList - Delete Cue"),
                                                    pageKey(*bay, "Update Snapshot"),
                                                    pageKey(*bay, "CueList - Update Cue"),
                                                    pageKey(*bay, "CueList - Confirm Delete Cue"),
                                                    pageKey(*bay, "CueList - Confirm Update Cue"),
                                                    pageKey(*bay, "Confirm Update Snapshot"),
                                                    bay->getAttributes().lookup("ConfirmedAction"),
                                                    pageStatus(status, "Cue List", "Stored Cues"),
                                                    pageStatus(status, "Cue List", "Touch Move"),
                                                    pageStatus(status, "Cue Global Controls", "Start Filter Mode")};
    // Without every one of them the page asks nothing and steps nothing.
    if (std::find(found.begin(), found.end(), nullptr) == found.end()) {
      cueUp_ = found[0];
      cueDown_ = found[1];
      deleteCue_ = found[2];
      updateSnapshot_ = found[3];
      updateCue_ = found[4];
      confirmDeleteCue_ = found[5];
      confirmUpdateCue_ = found[6];
      confirmUpdateSnapshot_ = found[7];
      confirmedAction_ = found[8];
      storedCues_ = found[9];
      touchMove_ = found[10];
      startFilterMode_ = found[11];
      // attributeChanged updates this flag only when the attribute changes, so the value already
      // in force is read once here.
      filterMode_ = startFilterMode_->getValueAsLong() != 0;
      forEachWatched([this](zelk::Attribute& attribute) { attribute.addEventSink(this); });
    }
  }
  // The buttons are added even when the attributes above were not taken, which is why the move key
  // in buttonPressed has to test storedCues_ for null.
  addButton("CueList - New Cue", kNewCue);
  addButton("CueList - Dublicate Cue", kDuplicateCue);
  addButton("CueList - Move Cue", kMoveCue);
  addButton("CueList - Control Touch", kControlTouch);
  addButton("CueList - All Touch", kAllTouch);
  addButton("CueList - Shift Touch", kShiftTouch);
}

CueListScreen::~CueListScreen() {
  stopScrolling();
  // Same condition as the registration: sinks were added only when the whole set was found.
  if (confirmedAction_ != nullptr)
    forEachWatched([this](zelk::Attribute& attribute) { attribute.removeEventSink(this); });
  removeButtons();
}

// Dereferences the pointers untested, so it may run only when the set was taken. Adding and
// removing both go through it, which keeps the two lists equal. The three questions, storedCues_
// and touchMove_ are not watched, because this class only reads or writes them.
template <class Visit>
void CueListScreen::forEachWatched(Visit&& visit) {
  for (zelk::Attribute* attribute :
       {cueUp_, cueDown_, confirmedAction_, startFilterMode_, deleteCue_, updateSnapshot_, updateCue_})
    visit(*attribute);
}

void CueListScreen::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  zelk::runGuarded(kPageModule, L"a key of the cue list page was not handled", [&] {
    const zelk::Attribute* changed = &attribute;
    // Without the page attributes the touch base gets every change.
    if (confirmedAction_ == nullptr) {
      util::TouchScreen<0>::attributeChanged(attribute, context);
    } else if (changed == confirmedAction_) {
      // The text names the confirmed action; a text that matches neither case, an empty one
      // included, does nothing.
      const std::wstring& action = attribute.getValueAsString();
      if (action == L"DeleteSelectedCue") {
        screen_.deleteSelectedCues();
      } else if (action == L"UpdateSelectedSnapshot") {
        screen_.updateSelectedSnapshot();
      }
    } else if (changed == startFilterMode_) {
      filterMode_ = attribute.getValueAsLong() != 0;
    } else if (changed == deleteCue_) {
      ask(attribute, confirmDeleteCue_);
    } else if (changed == updateSnapshot_) {
      ask(attribute, confirmUpdateSnapshot_);
    } else if (changed == updateCue_) {
      ask(attribute, confirmUpdateCue_);
    } else if (changed == cueUp_) {
      // The raw value is passed on, so the scrolling logic sees the release of the key as well as
      // the press.
      scrollKeyChanged(Direction::up, attribute.getValueAsLong());
    } else if (changed == cueDown_) {
      scrollKeyChanged(Direction::down, attribute.getValueAsLong());
    } else {
      util::TouchScreen<0>::attributeChanged(attribute, context);
    }
  });
}

void CueListScreen::ask(const zelk::Attribute& key, zelk::Attribute* question) {
  // A key reports its release too, and only a non-zero value asks. storedCues_ needs no null test,
  // because attributeChanged comes here only after finding confirmedAction_ set.
  if (storedCues_->getValueAsLong() == 0 || key.getValueAsLong() == 0 || filterMode_) return;
  pulse(*question);
}

void CueListScreen::buttonPressed(std::int32_t id) {
  switch (id) {
    case kNewCue:
      // While a UA store is pending the press is dropped, not kept for later.
      if (!filterMode_ && !snapshots_.uaStorePending()) snapshots_.storeCueSnapshot();
      break;
    case kDuplicateCue:
      if (!filterMode_) screen_.duplicateSelectedCues();
      break;
    case kMoveCue:
      // The null test also covers touchMove_, which is taken in the same block of the constructor.
      if (filterMode_ || storedCues_ == nullptr || storedCues_->getValueAsLong() == 0) break;
      // 0 becomes 1 and any other value becomes 0. The attribute and the screen's move mode are
      // flipped in the same press so that they stay in step.
      touchMove_->setValue(std::int32_t{touchMove_->getValueAsLong() == 0 ? 1 : 0});
      screen_.toggleMoveMode();
      break;
    case kControlTouch:
      screen_.select(0);
      break;
    case kAllTouch:
      screen_.select(1);
      break;
    case kShiftTouch:
      screen_.select(2);
      break;
    default:
      break;
  }
}

// step takes 0 for up; scrollDown passes 1.
void CueListScreen::scrollUp() { screen_.step(0); }

void CueListScreen::scrollDown() { screen_.step(1); }

}  // namespace staticautomation
