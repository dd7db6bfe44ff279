/*
 * Keeps the status fields of the selected cue and the cue's own settings in step, in both
 * directions. cueListChanged copies the cue at the current index into the fields, and
 * attributeChanged takes an edited field back into the cue and, where there is one, into the
 * matching status array. One class looks after the comment, the recall switches and the crossfade,
 * and stays inactive if part of its tree is missing; the other looks after the enable switch, the
 * timed go-to cue and its knob. The index is read anew for every change, so an edit goes to the
 * cue selected at that moment.
 */
#include "staticautomation/SelectedCueControls.h"

#include <sstream>
#include <vector>

#include "staticautomation/CueListStatusArrays.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"
#include "zelk/Plugins.h"

namespace staticautomation {

namespace {

constexpr wchar_t kSelectedCueModule[] = L"StaticAutomation";
constexpr wchar_t kEmptyCommentText[] = L"please enter comments here";

// Throws when any part of the path is absent. CueNameControlImpl catches this and does without its
// fields; CueNumberControlImpl lets it out of its constructor.
zelk::Attributes& selectedCueItem(zelk::Plugins& host, const char* category, const char* item) {
  status::Status* status = status::findStatus(host);
  if (status == nullptr) throw NotFoundExceptionImpl("the selected cue's fields need the status tree");
  return status->categories().find(category).parameters().find(item).getAttributes();
}

// A long array with one element set, when the array has it.
void setElement(zelk::Attribute& array, std::int32_t index, std::int32_t value) {
  // Changes a copy and writes the whole array back. An index outside the array writes nothing:
  // with three elements only 0 to 2 are accepted. The negative test comes first because -1 cast to
  // size_t would be a huge number.
  zelk::LongArray values = array.getValueAsLongArray();
  if (index < 0 || static_cast<std::size_t>(index) >= values.size()) return;
  values[static_cast<std::size_t>(index)] = value;
  array.setValue(std::move(values));
}

// The same rules as setElement, for an array of texts.
void setStringElement(zelk::Attribute& array, std::int32_t index, const std::wstring& value) {
  zelk::StringArray values = array.getValueAsStringArray();
  if (index < 0 || static_cast<std::size_t>(index) >= values.size()) return;
  values[static_cast<std::size_t>(index)] = value;
  array.setValue(std::move(values));
}

}  // namespace

std::wstring goToCueText(double number) {
  // Zero and below mean that no target is set, shown as an empty field.
  if (number <= 0.0) return std::wstring();
  std::wostringstream text;
  // Default stream formatting drops trailing zeros and keeps six significant digits: 3.0 becomes
  // "3", 12.50 becomes "12.5" and 1234.567 becomes "1234.57".
  text << number;
  return text.str();
}

// --- the comment, the recall switches and the crossfade --------------------------

struct CueNameControlImpl::Handles {
  // Either binds every reference or throws, so h_ never holds a partial set. The attributes belong
  // to the status tree and the desk and must outlive this object.
  Handles(zelk::Attributes& cueList, zelk::Attributes& globals, zelk::Attributes& device, zelk::Attribute& touch)
      : snapshotEnable(cueList.find("Snapshot Enable")),
        uaRecallEnable(cueList.find("UA Recall Enable")),
        uaRecallEnableEvents(cueList.find("UA Snapshot Recall Enable Events")),
        uaSavedEvents(cueList.find("UA Snapshot Saved Events")),
        uaCompletedOk(cueList.find("UA Snapshot Completed OK")),
        uaIdentity(device.find("Identity")),
        currentIndex(cueList.find("Current Index")),
        selectedComment(cueList.find("Selected Cue Comment")),
        comments(cueList.find("Cue Comments")),
        snapshotEvents(cueList.find("Snapshot Events")),
        commentsTouch(touch),
        notes(globals.find("Notes")),
        crossfadeEnable(cueList.find("Snapshot Crossfade Enable")),
        crossfadeTime(cueList.find("Snapshot Crossfade Time")),
        switchPosition(cueList.find("Snapshot Crossfade Switch Position")) {}

  zelk::Attribute& snapshotEnable;
  zelk::Attribute& uaRecallEnable;
  zelk::Attribute& uaRecallEnableEvents;
  zelk::Attribute& uaSavedEvents;
  zelk::Attribute& uaCompletedOk;
  zelk::Attribute& uaIdentity;
  zelk::Attribute& currentIndex;
  zelk::Attribute& selectedComment;
  zelk::Attribute& comments;
  zelk::Attribute& snapshotEvents;
  zelk::Attribute& commentsTouch;
  zelk::Attribute& notes;
  zelk::Attribute& crossfadeEnable;
  zelk::Attribute& crossfadeTime;
  zelk::Attribute& switchPosition;
};

CueNameControlImpl::CueNameControlImpl(zelk::Plugins& host, CueListControl& control) : control_(control) {
  try {
    virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
    // Thrown inside the try, so a missing desk ends the same way as a missing field: no handles
    // and no sinks.
    if (desk == nullptr) throw NotFoundExceptionImpl("the selected cue's comment needs the virtual desk");
    zelk::Attribute& touch =
        desk->bays().find("Rovudivado 1").buttons().find("CueList - Cue Comments Touch").getAttributes().find("Value");
    h_ = std::make_unique<Handles>(selectedCueItem(host, "Snapshot", "Cue List"),
                                   selectedCueItem(host, "Snapshot", "Cue Global Controls"),
                                   selectedCueItem(host, "UA Info", "UA Device"), touch);
  } catch (const zelk::NotFoundException&) {
    h_.reset();
    return;
  }
  forEachWatched([this](zelk::Attribute& attribute) { attribute.addEventSink(this); });
  // Set only after the sinks are in place; cueListChanged and the destructor rely on it before
  // they touch h_.
  watching_ = true;
}

CueNameControlImpl::~CueNameControlImpl() {
  if (watching_) forEachWatched([this](zelk::Attribute& attribute) { attribute.removeEventSink(this); });
}

// Needs h_ to be set. The index, the identity, the notes and the arrays are left out, so writing
// an array element does not call this object again.
template <class Visit>
void CueNameControlImpl::forEachWatched(Visit&& visit) {
  for (zelk::Attribute* attribute : {&h_->snapshotEnable, &h_->uaRecallEnable, &h_->uaCompletedOk, &h_->selectedComment,
                                     &h_->commentsTouch, &h_->crossfadeEnable, &h_->crossfadeTime, &h_->switchPosition})
    visit(*attribute);
}

void CueNameControlImpl::cueListChanged() {
  if (!watching_) return;
  const std::int32_t index = h_->currentIndex.getValueAsLong();
  // A negative index means that no cue is selected. Only the comment is emptied; the switches keep
  // their last values.
  if (index < 0) {
    h_->selectedComment.setValue(std::wstring());
    return;
  }
  CueControl* entry = control_.cueAt(index);
  if (entry == nullptr) return;
  // This object watches these fields itself, so a write can come back through attributeChanged,
  // which then handles it as an edit of the same cue.
  h_->snapshotEnable.setValue(std::int32_t{entry->snapshotEnable() ? 1 : 0});
  h_->uaRecallEnable.setValue(std::int32_t{entry->uaRecallEnable() ? 1 : 0});
  h_->crossfadeEnable.setValue(entry->crossfadeEnable());
  h_->crossfadeTime.setValue(entry->crossfadeTime());
  h_->switchPosition.setValue(entry->switchPosition());
  // If the cue's comment is empty, attributeChanged replaces it with the standing text when this
  // write comes back.
  h_->selectedComment.setValue(entry->comment());
}

void CueNameControlImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& /*context*/) {
  zelk::runGuarded(kSelectedCueModule, L"a change of the selected cue was not handled", [&] {
    Handles& h = *h_;
    const std::int32_t index = h.currentIndex.getValueAsLong();
    // The length of the comments array serves as the number of cues, so a change that arrives
    // before the arrays cover the index is dropped.
    if (index < 0 || static_cast<std::size_t>(index) >= h.comments.getValueAsStringArray().size()) return;
    CueControl* entry = control_.cueAt(index);
    if (entry == nullptr) return;
    const zelk::Attribute* changed = &attribute;
    if (changed == &h.uaCompletedOk) {
      const bool ok = attribute.getValueAsLong() > 0;
      const std::wstring identity = h.uaIdentity.getValueAsString();
      // Without an identity there is no device to attach the result to, so neither the cue nor the
      // arrays are touched.
      if (identity.empty()) return;
      // Must come before the recall switch is written below: that write can lead into the next
      // branch, which asks the cue whether a UA snapshot is attached.
      entry->setUASnapshot(ok, identity);
      setElement(h.uaSavedEvents, index, ok ? 1 : 0);
      h.uaRecallEnable.setValue(std::int32_t{ok ? 1 : 0});
    } else if (changed == &h.uaRecallEnable) {
      if (entry->uaSnapshotAttached()) {
        entry->setUARecallEnable(attribute.getValueAsLong());
      } else {
        // Recall cannot be switched on without an attached UA snapshot, so the switch is put back
        // to 0. Testing for non-zero first ends the cycle, because the change to 0 that comes back
        // writes nothing more to the switch.
        if (attribute.getValueAsLong() != 0) h.uaRecallEnable.setValue(std::int32_t{0});
        entry->setUARecallEnable(0);
      }
      entry->reassertUASnapshotAttached();
      // Takes the cue's value and not the one that was requested, since the request may just have
      // been refused.
      setElement(h.uaRecallEnableEvents, index, entry->uaRecallEnable() ? 1 : 0);
    } else if (changed == &h.snapshotEnable) {
      entry->setSnapshotEnable(attribute.getValueAsLong());
      setElement(h.snapshotEvents, index, attribute.getValueAsLong());
    } else if (changed == &h.crossfadeEnable) {
      entry->setCrossfadeEnable(attribute.getValueAsLong());
      // Here the array is not edited in place; the change code tells the control which array is
      // affected.
      control_.cueListChanged(CueListStatusArrays::kCrossfades);
    } else if (changed == &h.crossfadeTime) {
      entry->setCrossfadeTime(attribute.getValueAsLong());
      control_.cueListChanged(CueListStatusArrays::kCrossfadeTimes);
    } else if (changed == &h.switchPosition) {
      // No status array holds the switch position, so only the cue is written.
      entry->setSwitchPosition(attribute.getValueAsLong());
    } else if (changed == &h.selectedComment) {
      std::wstring text = attribute.getValueAsString();
      // An emptied comment becomes the standing text, in the field too. That write can come back
      // here, but with text in it, so it is not replaced a second time.
      if (text.empty()) {
        text = kEmptyCommentText;
        h.selectedComment.setValue(text);
      }
      // The whole text, every character.
      entry->setComment(text);
      setStringElement(h.comments, index, text);
    } else if (changed == &h.commentsTouch) {
      // Only the press toggles the notes; the release reports 0 and is ignored. The checks above
      // apply as well, so the key needs a selected cue.
      if (attribute.getValueAsLong() == 1) h.notes.setValue(std::int32_t{h.notes.getValueAsLong() == 0 ? 1 : 0});
    }
  });
}

// --- enable, time code and the go-to cue ------------------------------------------

namespace {

// The first control bay decides: if it lacks the knob the result is null, and later bays are not
// searched. Null is a valid result, and the class then works without a knob.
zelk::Attribute* goToKnob(zelk::Plugins& host) {
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
  if (desk == nullptr) return nullptr;
  for (std::size_t i = 0; i < desk->bays().getCount(); ++i) {
    virtualdesk::Bay& bay = desk->bays().getAt(i);
    const zelk::Attribute* type = bay.getAttributes().lookup("Bay Type");
    if (type == nullptr || type->getValueAsString().find(L"Rovudivado") == std::wstring::npos) continue;
    virtualdesk::Knob* knob = bay.knobs().lookup("CueList - Go To Cue");
    return knob != nullptr ? knob->getAttributes().lookup("Value") : nullptr;
  }
  return nullptr;
}

}  // namespace

// All status attributes are required here, and the sinks are added only once they have been found.
// The knob alone is optional.
CueNumberControlImpl::CueNumberControlImpl(zelk::Plugins& host, CueListStatusArrays& arrays, CueListControl& control)
    : arrays_(arrays),
      control_(control),
      cueEnable_(selectedCueItem(host, "Snapshot", "Cue Global Controls").find("Cue Enable")),
      cueNumbers_(selectedCueItem(host, "Snapshot", "Cue List").find("Cue Numbers")),
      timeCodeEnabled_(selectedCueItem(host, "Snapshot", "Cue List").find("Time Code Enabled")),
      currentIndex_(selectedCueItem(host, "Snapshot", "Cue List").find("Current Index")),
      goToCue_(selectedCueItem(host, "Snapshot", "Cue Global Controls").find("GoToCue")),
      goToCueAfter_(selectedCueItem(host, "Snapshot", "Cue Global Controls").find("GoToCueAfter")),
      goToCueActive_(selectedCueItem(host, "Snapshot", "Cue Global Controls").find("GoToCueActive")) {
  cueEnable_.addEventSink(this);
  goToCueAfter_.addEventSink(this);
  goToCueActive_.addEventSink(this);
  knob_ = goToKnob(host);
  if (knob_ != nullptr) knob_->addEventSink(this);
}

CueNumberControlImpl::~CueNumberControlImpl() {
  cueEnable_.removeEventSink(this);
  goToCueAfter_.removeEventSink(this);
  goToCueActive_.removeEventSink(this);
  if (knob_ != nullptr) knob_->removeEventSink(this);
}

void CueNumberControlImpl::cueListChanged() {
  const std::int32_t index = currentIndex_.getValueAsLong();
  if (index < 0) return;
  CueControl* entry = control_.cueAt(index);
  // With no cue at the index the fields and the cursor keep what they held.
  if (entry == nullptr) return;
  cueEnable_.setValue(entry->enabled());
  // The receive event's time code switch (its text is "hh:mm:ss:ff").
  timeCodeEnabled_.setValue(std::int32_t{entry->timecodeEnabled() ? 1 : 0});
  // goToCueAfter_, goToCueActive_ and cueEnable_ are watched by this object, so these writes can
  // return as edits; goToCue_ and timeCodeEnabled_ are only shown.
  goToCueAfter_.setValue(entry->afterSeconds());
  const double target = entry->targetCueNumber();
  goToCue_.setValue(goToCueText(target));
  goToCueActive_.setValue(std::int32_t{entry->timeEventActive() ? 1 : 0});
  const std::vector<double>& numbers = cueNumbers_.getValueAsDoubleArray();
  // Puts the knob's cursor on the stored target, so that turning goes on from there. The array's
  // size means no position: with numbers 1, 2, 3.5 a target of 2 gives cursor 1, while a target of
  // 0 gives cursor 3 and cursorValid_ false. A target whose cue has since been removed also ends
  // as no position.
  cursor_ = numbers.size();
  cursorValid_ = false;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // Exact comparison is enough for a target picked with the knob, since takeTarget stores a
    // number copied from this array.
    if (numbers[i] == target) {
      cursor_ = i;
      cursorValid_ = true;
      break;
    }
  }
}

// Returns -1 for a negative index and for one at or past the end of the numbers, so callers have
// one case to test.
std::int32_t CueNumberControlImpl::currentPosition() const {
  const std::int32_t index = currentIndex_.getValueAsLong();
  if (index < 0 || static_cast<std::size_t>(index) >= cueNumbers_.getValueAsDoubleArray().size()) return -1;
  return index;
}

void CueNumberControlImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& /*context*/) {
  zelk::runGuarded(kSelectedCueModule, L"a go-to cue change was not handled", [&] {
    const std::int32_t index = currentPosition();
    if (index < 0) return;
    CueControl* entry = control_.cueAt(index);
    if (entry == nullptr) return;
    const zelk::Attribute* changed = &attribute;
    if (changed == &cueEnable_) {
      entry->setEnabled(attribute.getValueAsLong());
      // Publishes the whole enable array from the cues, so the cue has to be changed first.
      arrays_.publish(CueListStatusArrays::kActive);
    } else if (changed == &goToCueAfter_) {
      entry->setAfterSeconds(attribute.getValueAsDouble());
    } else if (changed == &goToCueActive_) {
      const std::int32_t active = entry->timeEventActive() ? 1 : 0;
      // Stores only a real difference, so the write made by cueListChanged does not set the cue
      // again to what it already holds.
      if (active != attribute.getValueAsLong()) entry->setTimeEventActive(attribute.getValueAsLong());
    } else if (changed == knob_) {
      knobStep(attribute.getValueAsLong(), *entry);
    }
  });
}

// The shown text and the cue's stored target are always written as a pair, here and in
// clearTarget, so the field shows what the cue holds.
void CueNumberControlImpl::takeTarget(double number, CueControl& entry) {
  goToCue_.setValue(goToCueText(number));
  entry.setTargetCueNumber(number);
}

void CueNumberControlImpl::clearTarget(CueControl& entry) {
  goToCue_.setValue(std::wstring());
  // 0.0 is the stored form of no target; goToCueText turns it into the same empty text.
  entry.setTargetCueNumber(0.0);
}

// Five detents one way move the target to the next or the previous number of
// the list; the selected cue's own number is never offered, and turning left
// from the first number leaves no target.
void CueNumberControlImpl::knobStep(std::int32_t value, CueControl& entry) {
  const std::vector<double> numbers = cueNumbers_.getValueAsDoubleArray();
  const std::size_t end = numbers.size();
  // The list may have become shorter since the last step, and the cursor must not point beyond its
  // end.
  if (cursor_ > end) cursor_ = end;
  const double own = entry.cueNumber();
  // A value of 1 or more is a turn to the right; anything else, 0 included, counts as left.
  if (value >= 1) {
    // One signed counter serves both directions, so detents the other way first cancel those
    // collected: after three to the right, eight to the left are needed to reach minus five.
    if (++counter_ < kDetentsPerStep) return;
    counter_ = 0;
    // With no target set, the first step to the right starts at the first number.
    if (!cursorValid_) {
      cursor_ = 0;
      cursorValid_ = true;
    } else if (cursor_ < end) {
      ++cursor_;
    }
    // Past the last number the target stays as it was and the cursor rests at the end; the next
    // step to the left returns to the last number. An empty list ends here too.
    if (cursor_ >= end) return;
    // Jumps over the selected cue: with numbers 1, 2, 3, own number 2 and the cursor on 1, the
    // cursor moves to 2 and then on to 3, which becomes the target. If the own number is the last,
    // nothing changes.
    if (numbers[cursor_] == own) {
      if (++cursor_ >= end) return;
    }
    takeTarget(numbers[cursor_], entry);
    return;
  }
  if (--counter_ > -kDetentsPerStep) return;
  counter_ = 0;
  // A step to the left from the first number, or with no target, leads to the state without a
  // target. Testing for 0 also keeps the unsigned cursor from wrapping around.
  if (cursor_ == 0 || !cursorValid_) {
    cursor_ = end;
    cursorValid_ = false;
  } else {
    --cursor_;
  }
  // True only after the reset just above; a cursor that was counted down is always inside the
  // list.
  if (cursor_ >= end) {
    clearTarget(entry);
    return;
  }
  if (numbers[cursor_] == own) {
    // The selected cue is the first in the list, so nothing lies before it and the target is
    // cleared: with numbers 1, 2, own number 1 and target 2, a step to the left leaves no target.
    if (cursor_ == 0) {
      cursor_ = end;
      cursorValid_ = false;
      clearTarget(entry);
      return;
    }
    // Jumps over the own number downwards: with 1, 2, 3, own number 2 and target 3, the cursor
    // passes position 1 and 1 becomes the target.
    --cursor_;
  }
  takeTarget(numbers[cursor_], entry);
}

}  // namespace staticautomation
