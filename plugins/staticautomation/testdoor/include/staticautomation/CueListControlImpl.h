#pragma once

// The cue list control: the cue list of the plug-in "CueList" as the
// operator drives it from the control surface. It keeps the cue table, one
// per-cue control (CueControlImpl) for each cue of the model, in the order
// the surface shows them (positions 0 to n - 1, each cue's "Index" its
// position), and the current cue ("Current Index"); it numbers the cues the
// snapshot control stores, recalls cues (the keys RECALL, LAST and NEXT, a
// GPIO input, a follow-on cue after its time), moves the current cue (UP,
// DOWN, the scroll knob and a held key), blinks the current cue's comment
// in the status overview on the models that show comments, publishes every
// change through the status arrays of "Snapshot"\"Cue List" and tells its
// listeners. It owns the cue parts: the Lumnet venue control, the status
// arrays, the cue GPIO control, the blackout and the cue event mediator.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "events/AutoScroll.h"
#include "events/EventSinks.h"
#include "messagelog/MessagePoster.h"
#include "staticautomation/ButtonWithLed.h"
#include "staticautomation/CueControlImpl.h"
#include "staticautomation/SnapshotScopeControl.h"
#include "staticautomation/StaticAutomation.h"
#include "zelk/Attribute.h"
#include "zelk/DynamicCollection.h"
#include "zelk/ListenerList.h"

namespace cuelist {
class CueList;
}
namespace events {
class Events;
class OneTimeTimerEvent;
}  // namespace events
namespace gpio {
class GPIO;
}
namespace zelk {
class Plugins;
}

namespace staticautomation {

class BlackoutEvent;
class CueGpioControlImpl;
class CueListStatusArrays;
class CueMediator;
class CueNameControlImpl;
class CueNumberControlImpl;
class LogicImpl;
class LumnetControl;
class SnapshotControl;

// What the cue list control works on besides the host's trees; none owned.
struct CueListControlParts {
  cuelist::CueList* cueList = nullptr;
  events::Events* events = nullptr;
  SnapshotControl* snapshots = nullptr;
  gpio::GPIO* gpio = nullptr;
  messagelog::MessagePoster post;  // empty: messages are dropped
  // The recall scope's channels; empty: those of the isolation tree
  // "Snapshot" (without the plug-in "Isolation" the cues keep no scope).
  std::vector<SnapshotScopeControl::Channel> scopeChannels;
};

class CueListControlImpl final : public CueListControl,
                                 public ScreenControl,
                                 public zelk::AttributeEventSink,
                                 public zelk::DynamicCollectionEventSink<cuelist::Cue>,
                                 public util::AutoScroll,
                                 public ButtonWithLedEventSink,
                                 public events::OneTimeTimerEventSink {
 public:
  // The cue keys' ids, as they reach pressed.
  enum Key : int { kRecallCue = 0, kLastCue = 1, kNextCue = 2, kCueUp = 3, kCueDown = 4 };
  // How long a recall waits for its snapshot before the control takes
  // recalls again.
  static constexpr std::uint32_t kRecallWaitMs = 10000;
  static constexpr std::uint32_t kCommentPeriodMs = 2000;

  // Resolves the status attributes, the control bay's keys and knob (a desk
  // without a control bay has none), builds the cue parts and enters the
  // cues the model already holds. zelk::NotFoundException for a missing
  // plug-in, status attribute or key.
  CueListControlImpl(zelk::Plugins& host, const CueListControlParts& parts);
  ~CueListControlImpl() override;
  CueListControlImpl(const CueListControlImpl&) = delete;
  CueListControlImpl& operator=(const CueListControlImpl&) = delete;

  // CueListControl.
  void addEventSink(CueListControlEventSink* sink) override;
  void removeEventSink(CueListControlEventSink* sink) override;
  void insertCue(const std::wstring& snapshotName, bool atEnd) override;
  void clearCues() override;
  void recallCueByName(const std::string& cueItemName) override;
  void midiEventsChanged(std::int32_t kind) override;
  void cueListChanged(std::int32_t change) override;
  void scopeChanged(const std::string& name) override;
  void applyScopeAttributeToSelection(zelk::Attribute& scope) override;
  CueControl* cueByNumber(double number) override;
  CueControl* cueAt(std::int32_t position) override;
  double cueNumberByName(const std::string& cueItemName) override;
  void setPreview(bool preview) override { preview_ = preview; }
  void snapshotRead(const std::string& level, const std::wstring& path) override;
  void snapshotWritten(const std::string& level, const std::wstring& path) override;
  void snapshotReadFailed(const std::string& level, const std::wstring& path, bool isUA) override;
  void uaSnapshotRead() override {}
  void setFlag2(bool value) override { flag2_ = value; }
  void setFlag1(bool value) override { flag1_ = value; }
  void refreshCueScopes() override;

  // ScreenControl.
  void lumnetVenueTexts(std::vector<std::wstring>& texts) override;
  void select(std::int32_t mode) override;
  void step(std::int32_t direction) override;
  void deleteSelectedCues() override;
  void duplicateSelectedCues() override;
  void toggleMoveMode() override;
  void updateSelectedSnapshot() override;

  // The moves of the current cue: towards the top (up) or the end (the
  // keys, the knob and a held key step so too).
  void stepUp() { stepBy(-1); }
  void stepDown() { stepBy(1); }

  const CueTable& cues() const { return cues_; }
  const std::vector<std::int32_t>& selection() const { return selection_; }
  void setSelection(std::vector<std::int32_t> positions);
  // No recall waits for its snapshot.
  bool idle() const { return idle_; }
  std::int32_t knobCounter() const { return knobCounter_; }
  const std::string& followOnCue() const { return followOnCue_; }
  const std::string& immediateFollowOnCue() const { return immediateFollowOnCue_; }
  bool commentBlinks() const { return commentRunning_; }
  bool hasControlBay() const { return !keys_.empty(); }
  bool moveMode() const { return moveMode_; }
  // The name of the desk's snapshot that apply changes stores first and
  // recalls last (empty while none).
  const std::wstring& temporarySnapshot() const { return temporaryName_; }
  // The snapshots apply changes has still to rewrite.
  const std::vector<std::wstring>& applyChangesList() const { return applyChanges_; }
  CueGpioControlImpl& gpio() { return *gpio_; }
  // Null without the isolation tree.
  SnapshotScopeControl* scopeControl() { return scope_.get(); }
  LogicImpl& logic() { return *logic_; }
  CueListStatusArrays& statusArrays() { return *arrays_; }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void added(cuelist::Cue* cue) override;
  void removing(cuelist::Cue* cue) override;
  void renamed(cuelist::Cue*) override {}
  void pressed(int id, std::int32_t value) override;
  void onTimeout(events::OneTimeTimerEvent* timer) override;

 protected:
  void scrollUp() override { stepUp(); }
  void scrollDown() override { stepDown(); }

 private:
  struct Handles;

  std::int32_t size() const { return static_cast<std::int32_t>(cues_.size()); }
  std::int32_t currentIndex() const;
  // The position of the first entry whose cue has that item name; -1.
  std::int32_t positionOf(const std::string& cueItemName) const;
  void setCurrentIndex(std::int32_t position);
  // Go: the cue at the position (a valid one) is recalled.
  void recall(std::int32_t position);
  void execute(CueControlImpl& cue);
  void recallKey(std::int32_t key);
  void setCurrentCueTexts();
  void publishSelection();
  void clearSelection();
  // The entry moves from one position to another, those between moving one
  // place towards from; every moved entry takes its position as "Index".
  void moveEntry(std::int32_t from, std::int32_t to);
  // A step of the current cue (-1 up, 1 down), the selected block first in
  // move mode, the shift selection after.
  void stepBy(std::int32_t direction);
  bool selectionIsBlock() const;
  void moveBlock(std::int32_t direction);
  // The numbers of the moved block between its neighbours.
  void renumberBlock();
  void endMoveMode();
  // The cue's snapshot scope follows the desk's (store) or the desk follows
  // the cue's; per-cue scope switched off or on; everything in scope.
  void syncCueScope(CueControl* cue, bool store);
  void setScopeActive(bool on);
  void resetScope();
  // The parts that show the cue list (the GPIO page, the number and name
  // fields) read it again.
  void tellCueListParts();
  // Apply changes: its next recall, a step done, its end.
  void confirmedAction(const std::wstring& action);
  void startApplyChanges();
  void recallNextToApply();
  void applyStepDone(const std::wstring& path);
  void finishApplyChanges();
  // A show's start snapshot was read: the table in its stored order, an old
  // show converted, cues whose snapshot file is missing marked.
  void showLoaded(const std::wstring& startSnapshot);
  void orderByIndex();
  bool readOnlyShow() const;
  bool isPathOf(const std::wstring& path, const std::wstring& name) const;
  bool isStartSnapshot(const std::wstring& path) const;
  // The first name of the apply-changes list that the path is of; the
  // list's end for none.
  std::vector<std::wstring>::iterator applyEntryOf(const std::wstring& path);
  void selectedCueNameChanged(std::int32_t k);
  void selectedCueNumberChanged(std::int32_t k);
  void isLoadingChanged();
  void selectedCueCommentChanged();
  void currentIndexChanged(std::int32_t k);
  void switchScopeModePressed(std::int32_t value);
  void applyChangesPressed(std::int32_t value);
  void knobTurned(std::int32_t value);
  void stopFollowOn();
  void stopComment();
  void startComment();
  void becomeIdle();
  // The cues whose control could not be made leave the model.
  void removeRefusedCues();
  template <class Visit>
  void forEachWatched(Visit&& visit);

  cuelist::CueList& cueList_;
  events::Events& events_;
  SnapshotControl& snapshots_;
  messagelog::MessagePoster post_;
  events::OneTimeTimerEvent* followOnTimer_ = nullptr;
  events::OneTimeTimerEvent* commentTimer_ = nullptr;
  // A recall waiting for its snapshot; the refused cues' removal after the
  // notification that brought them.
  events::OneTimeTimerEvent* waitTimer_ = nullptr;
  events::OneTimeTimerEvent* removalTimer_ = nullptr;
  std::unique_ptr<Handles> handles_;
  std::unique_ptr<LumnetControl> lumnet_;
  std::unique_ptr<CueNumberControlImpl> number_;
  std::unique_ptr<CueNameControlImpl> name_;
  std::unique_ptr<CueListStatusArrays> arrays_;
  std::unique_ptr<CueGpioControlImpl> gpio_;
  std::unique_ptr<BlackoutEvent> blackout_;
  std::unique_ptr<SnapshotScopeControl> scope_;
  std::unique_ptr<LogicImpl> logic_;
  std::unique_ptr<CueMediator> mediator_;
  std::vector<std::unique_ptr<ButtonWithLed>> keys_;
  // In the order they were added.
  zelk::detail::ListenerList<CueListControlEventSink> listeners_;
  std::vector<std::wstring> applyChanges_;
  CueTable cues_;
  std::vector<std::int32_t> selection_;
  std::vector<std::string> refusedCues_;
  std::string followOnCue_;
  std::string immediateFollowOnCue_;
  std::wstring productName_;
  bool commentModel_ = false;
  bool idle_ = true;
  bool flag1_ = false;
  bool flag2_ = false;
  bool followOnRunning_ = false;
  bool preview_ = false;
  bool commentRunning_ = false;
  bool moveMode_ = false;
  bool restorePending_ = false;
  std::int32_t moveOrigin_ = -1;
  std::int32_t shiftAnchor_ = -1;
  double applyStep_ = 0.0;
  std::wstring temporaryName_;
  // The control's own writes of the current cue texts.
  bool settingTexts_ = false;
  std::int32_t knobCounter_ = 0;
};

}  // namespace staticautomation
