/*
 * Keeps a table of cue controls in step with the cue list model and turns keys, knob, timers,
 * status attributes and snapshot reports into recalls, selections, moves and edits. The model's
 * added and removing callbacks grow and shrink the table, while operators' changes arrive through
 * attributeChanged and pressed. recall hands a cue to its control and, where a snapshot has to be
 * read first, holds further recalls back until snapshotRead, a failure or a timeout. Positions
 * link the shared state: each entry's index, "Current Index", the selection and "Last Recalled
 * Cue" must be adjusted together when entries move.
 */
#include "staticautomation/CueListControlImpl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <sstream>
#include <utility>

#include "cuelist/CueList.h"
#include "events/Events.h"
#include "events/OneTimeTimerEvent.h"
#include "gpio/GPIO.h"
#include "isolation/Isolation.h"
#include "messagelog/MessageLog.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/debug_output.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "staticautomation/BlackoutEvent.h"
#include "staticautomation/CueGpioControlImpl.h"
#include "staticautomation/CueListLogic.h"
#include "staticautomation/CueListStatusArrays.h"
#include "staticautomation/CueMediator.h"
#include "staticautomation/OldShowConverter.h"
#include "staticautomation/SelectedCueControls.h"
#include "staticautomation/SnapshotControl.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"
#include "zelk/Plugins.h"

namespace staticautomation {

namespace {

constexpr wchar_t kCueListModule[] = L"StaticAutomation";
// Stands for "no snapshot" in a cue's snapshot name. It is not empty, so code that wants to use
// the name has to ask hasSnapshot first.
constexpr wchar_t kCueWithoutSnapshot[] = L"notAvailable";
// A comment equal to this text counts as no comment and keeps the comment display switched off.
constexpr wchar_t kNoComment[] = L"please enter comments here";
// The level of the engine's reports that concern cue snapshots; snapshotRead and snapshotWritten
// ignore the other levels.
constexpr char kCueSnapshotLevel[] = "Snapshot";
// The models whose status overview shows the current cue's comment.
constexpr const wchar_t* kCommentModels[] = {L"Ke1k", L"De2d", L"Ke3k", L"Ke5k", L"Ke7k"};

void traceCueList(const std::wstring& text) { plat::debugOutput(L"STATICAUTOMATION: " + text + L"\n"); }

bool hasSnapshot(const CueControl& cue) {
  return !cue.snapshotName().empty() && cue.snapshotName() != kCueWithoutSnapshot;
}

zelk::Attribute& cueStatusAttribute(status::Status& root, const char* category, const char* item, const char* name) {
  return root.categories().find(category).parameters().find(item).getAttributes().find(name);
}

// The first bay whose "Bay Type" names a control bay; null for none.
virtualdesk::Bay* controlBay(virtualdesk::VirtualDesk& desk) {
  for (std::size_t i = 0; i < desk.bays().getCount(); ++i) {
    virtualdesk::Bay& bay = desk.bays().getAt(i);
    // lookup gives null for a missing attribute, so a bay without a type is passed over.
    const zelk::Attribute* type = bay.getAttributes().lookup("Bay Type");
    // A substring match: text before or after the name makes no difference.
    if (type != nullptr && type->getValueAsString().find(L"Rovudivado") != std::wstring::npos) return &bay;
  }
  return nullptr;
}

// The value of one attribute into another of the same kind; other kinds
// stay as they are.
void copyValue(const zelk::Attribute& from, zelk::Attribute& to) {
  if (from.getType() != to.getType()) return;
  switch (from.getType()) {
    case zelk::kTypeLong:
      to.setValue(from.getValueAsLong());
      break;
    case zelk::kTypeDouble:
      to.setValue(from.getValueAsDouble());
      break;
    case zelk::kTypeString:
      to.setValue(from.getValueAsString());
      break;
    case zelk::kTypeLongArray:
      to.setValue(from.getValueAsLongArray());
      break;
    case zelk::kTypeDoubleArray:
      to.setValue(from.getValueAsDoubleArray());
      break;
    case zelk::kTypeStringArray:
      to.setValue(from.getValueAsStringArray());
      break;
    default:
      break;
  }
}

// Attributes are matched by name. One that the target lacks is skipped, not created, and one that
// the target alone has keeps its value.
void copyAttributes(const zelk::Attributes& from, zelk::Attributes& to, const char* except1, const char* except2) {
  for (std::size_t i = 0; i < from.getCount(); ++i) {
    const zelk::Attribute& source = from.getAt(i);
    if (source.getName() == except1 || source.getName() == except2) continue;
    if (zelk::Attribute* target = to.lookup(source.getName())) copyValue(source, *target);
  }
}

// Everything the source cue holds goes into the target cue: its own
// attributes but the position and the send event numbers, every event's
// attributes, the receive event and the send events.
void transferContent(CueControlImpl& source, CueControlImpl& target) {
  cuelist::Cue& from = source.cue();
  cuelist::Cue& to = target.cue();
  // The caller sets the target's position itself, and the send events go over through
  // copySendEvents below.
  copyAttributes(from.getAttributes(), to.getAttributes(), "Index", "MIDITXEventNumbers");
  for (std::size_t i = 0; i < from.events().getCount(); ++i) {
    const cuelist::Event& event = from.events().getAt(i);
    if (cuelist::Event* other = to.events().lookup(event.getName()))
      copyAttributes(event.getAttributes(), other->getAttributes(), "", "");
  }
  target.copyReceiveEvents(source.receiveEvents(), false);
  target.copySendEvents(source.sendEvents());
}

// The number of a cue stored after the current one (the model's numbering
// of a new cue, cut to hundredths between two cues).
double numberBetween(double current, double next) {
  // Worked in whole thousandths: 1 and 2 give 3000, half of it is 1500, so 1.5. With 1 and 1.25
  // the half is 1125, the division by 10 drops the last digit, and the result is 1.12.
  const auto sum = static_cast<long long>(next * 1000) + static_cast<long long>(current * 1000);
  return static_cast<double>(static_cast<long long>(static_cast<double>(sum) * 0.5 / 10.0) * 10) / 1000.0;
}

// The number cut down to hundredths.
double cutToHundredths(double value) { return static_cast<double>(static_cast<long long>(value * 100)) / 100.0; }

// The numbers of a moved block of count cues between the cue before it and
// the cue after it (either may be missing): whole numbers where the gap
// leaves room, else even steps cut to hundredths.
std::vector<double> blockNumbers(const CueControl* before, const CueControl* after, const CueControl* lastOfBlock,
                                 std::int32_t count) {
  std::vector<double> numbers;
  const auto isWhole = [](double value) { return value == std::floor(value); };
  // With both neighbours, the numbers have to lie strictly between them as long as hundredths
  // allow it.
  if (before != nullptr && after != nullptr) {
    const double a = before->cueNumber();
    const double gap = after->cueNumber() - a;
    // Three cues between 3 and 7 get 4, 5, 6. A gap equal to the count works just when the lower
    // number is a fraction: between 2.5 and 5.5 there is room for 3, 4, 5, while between 2 and 5
    // the third whole number would be 5 again.
    if (gap > count || (gap == count && !isWhole(a))) {
      for (std::int32_t i = 1; i <= count; ++i)
        numbers.push_back(std::floor(a) + i);
    } else {
      // Three cues between 2 and 5 have a step of 0.75 and get 2.75, 3.5 and 4.25. The running sum
      // stays uncut, so the cutting errors do not add up.
      const double step = gap / (count + 1);
      double sum = a;
      for (std::int32_t i = 1; i <= count; ++i) {
        sum += step;
        numbers.push_back(cutToHundredths(sum));
      }
    }
  } else if (before != nullptr) {
    const double a = before->cueNumber();
    // The next whole number above the cue before: 5 after 4, and also 5 after 4.2, where ceil
    // alone is enough.
    const double first = std::ceil(a) + (isWhole(a) ? 1.0 : 0.0);
    for (std::int32_t i = 0; i < count; ++i)
      numbers.push_back(first + i);
  } else {
    // Without a cue before the block the numbers start from 0 and stay below the cue after it. If
    // the block is the whole table, its last cue's own number plus one serves as the upper end.
    const double top =
        after != nullptr ? after->cueNumber() : (lastOfBlock != nullptr ? lastOfBlock->cueNumber() + 1.0 : 1.0);
    // Two cues before cue 1 have a step of a third and get 0.33 and 0.66. The limit of 1 keeps
    // numbers whole where there is room: two cues before cue 10 get 1 and 2.
    const double step = std::min(top / (count + 1), 1.0);
    for (std::int32_t i = 1; i <= count; ++i)
      numbers.push_back(cutToHundredths(i * step));
  }
  return numbers;
}

// Raises a flag for the length of a scope.
class Raised {
 public:
  // The destructor lowers the flag on an exception as well. It sets false instead of the earlier
  // value, so two of these on the same flag must not be nested: the inner one would end the outer
  // one's protection.
  explicit Raised(bool& flag) : flag_(flag) { flag_ = true; }
  ~Raised() { flag_ = false; }
  Raised(const Raised&) = delete;
  Raised& operator=(const Raised&) = delete;

 private:
  bool& flag_;
};

}  // namespace

// The status and desk attributes this class works with, looked up once. attributeChanged
// recognises a changed attribute by comparing its address with these, so they have to stay bound
// to the same objects. References are required attributes; pointers are optional ones that need a
// null test.
struct CueListControlImpl::Handles {
  explicit Handles(status::Status& root)
      : autoCreateCues(cueStatusAttribute(root, "Snapshot", "Cue List", "Auto Create Cues")),
        currentIndex(cueStatusAttribute(root, "Snapshot", "Cue List", "Current Index")),
        selectedCues(cueStatusAttribute(root, "Snapshot", "Cue List", "Selected Cues")),
        cueNumbers(cueStatusAttribute(root, "Snapshot", "Cue List", "Cue Numbers")),
        touchShift(cueStatusAttribute(root, "Snapshot", "Cue List", "Touch Shift")),
        touchMove(cueStatusAttribute(root, "Snapshot", "Cue List", "Touch Move")),
        selectedCueName(cueStatusAttribute(root, "Snapshot", "Cue List", "Selected Cue Name")),
        selectedCueNumber(cueStatusAttribute(root, "Snapshot", "Cue List", "Selected Cue Number")),
        selectedCueComment(cueStatusAttribute(root, "Snapshot", "Cue List", "Selected Cue Comment")),
        lastRecalledCue(cueStatusAttribute(root, "Snapshot", "Cue List", "Last Recalled Cue")),
        cuesGlobal(cueStatusAttribute(root, "Snapshot", "Cue Global Controls", "Cues Global")),
        deskSnapGlobal(cueStatusAttribute(root, "Snapshot", "Cue Global Controls", "Desk Snap Global")),
        applyChanges(cueStatusAttribute(root, "Snapshot", "Cue Global Controls", "Apply Changes")),
        startApplyChanges(cueStatusAttribute(root, "Snapshot", "Cue Global Controls", "Start Apply Changes")),
        startFilterMode(cueStatusAttribute(root, "Snapshot", "Cue Global Controls", "Start Filter Mode")),
        resetScope(cueStatusAttribute(root, "Snapshot", "Cue Global Controls", "Reset Scope")),
        selectionIsMoved(cueStatusAttribute(root, "Snapshot", "Cue Global Controls", "SelectionIsMoved")),
        gpioGlobal(cueStatusAttribute(root, "Snapshot", "Cue Global Controls", "Gpio Global")),
        progress(cueStatusAttribute(root, "Files", "Progress", "Value")),
        fileOperation(cueStatusAttribute(root, "Files", "File Operation", "Value")),
        isLoading(cueStatusAttribute(root, "Show", "Current Show", "IsLoading")),
        isReadOnly(cueStatusAttribute(root, "Show", "Current Show", "IsReadOnly")),
        productName(cueStatusAttribute(root, "System Information", "Product Information", "Name")) {}

  // insertCue makes a cue just when this is 1.
  zelk::Attribute& autoCreateCues;
  // The current position is kept here and nowhere else in the class; -1 means no current cue. The
  // attribute is watched, so a change made by this class also arrives in attributeChanged.
  zelk::Attribute& currentIndex;
  // A published copy of selection_. The working state is selection_, and changes to it show here
  // after publishSelection.
  zelk::Attribute& selectedCues;
  zelk::Attribute& cueNumbers;
  // 1 while stepping through the list extends the selection from shiftAnchor_.
  zelk::Attribute& touchShift;
  zelk::Attribute& touchMove;
  // Written both by the operator and by this class; settingTexts_ tells the two apart.
  zelk::Attribute& selectedCueName;
  zelk::Attribute& selectedCueNumber;
  zelk::Attribute& selectedCueComment;
  // A position, not a cue: -1 for none. Whatever reorders the table has to carry it along, since
  // the Last and Next keys start from it.
  zelk::Attribute& lastRecalledCue;
  zelk::Attribute& cuesGlobal;
  zelk::Attribute& deskSnapGlobal;
  // 1 from the press of the "Apply Changes" key that asks for confirmation until the key's next
  // change.
  zelk::Attribute& applyChanges;
  // 1 while the selected snapshots are being rewritten, up to the moment the desk has its former
  // state back.
  zelk::Attribute& startApplyChanges;
  zelk::Attribute& startFilterMode;
  zelk::Attribute& resetScope;
  zelk::Attribute& selectionIsMoved;
  zelk::Attribute& gpioGlobal;
  // Runs from 0 to 1 while changes are applied; fileOperation goes from "false" to "done" with it.
  zelk::Attribute& progress;
  zelk::Attribute& fileOperation;
  zelk::Attribute& isLoading;
  zelk::Attribute& isReadOnly;
  zelk::Attribute& productName;
  // Only on the models that show comments.
  zelk::Attribute* displayComments = nullptr;
  // The control bay's; null without one.
  zelk::Attribute* confirmedAction = nullptr;
  zelk::Attribute* mappingMode = nullptr;
  zelk::Attribute* switchScopeMode = nullptr;
  zelk::Attribute* applyChangesButton = nullptr;
  zelk::Attribute* showScope = nullptr;
  zelk::Attribute* confirmApplyChanges = nullptr;
  zelk::Attribute* scrollKnob = nullptr;
};

// --- construction ------------------------------------------------------------

CueListControlImpl::CueListControlImpl(zelk::Plugins& host, const CueListControlParts& parts)
    : AutoScroll(*parts.events),
      cueList_(*parts.cueList),
      events_(*parts.events),
      snapshots_(*parts.snapshots),
      post_(parts.post) {
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
  status::Status* status = status::findStatus(host);
  physicaldesk::PhysicalDesk* physical = physicaldesk::findPhysicalDesk(host);
  // Tested before this body registers a sink or makes a timer. The destructor does not run for a
  // constructor that throws, so nothing here would be undone later.
  if (desk == nullptr || status == nullptr || physical == nullptr || parts.gpio == nullptr)
    throw NotFoundExceptionImpl("the cue list control needs the desks, the status tree and the GPIO root");
  // Has to come before the rest of the body, which reads the product name and the watched
  // attributes through it.
  handles_ = std::make_unique<Handles>(*status);
  // Without a control bay there are no keys and the bay's handles stay null, which is why their
  // users test them.
  if (virtualdesk::Bay* bay = controlBay(*desk)) {
    // A name's place in this list is the id that pressed receives, so the order has to agree with
    // kRecallCue, kLastCue, kNextCue, kCueUp and kCueDown.
    const char* const keys[] = {"Recall Cue", "Last Cue", "Next Cue", "Cue Up", "Cue Down"};
    for (int id = 0; id < 5; ++id)
      keys_.push_back(std::make_unique<ButtonWithLed>(*this, *bay, keys[id], id));
    auto button = [bay](const char* name) { return &bay->buttons().find(name).getAttributes().find("Value"); };
    handles_->confirmedAction = &bay->getAttributes().find("ConfirmedAction");
    handles_->mappingMode = &bay->getAttributes().find("TactronixMappingMode");
    handles_->switchScopeMode = button("CueListBase - Switch Scope Mode");
    handles_->applyChangesButton = button("CueListBase - Apply Changes");
    handles_->showScope = button("SnapScope - Show Scope");
    handles_->confirmApplyChanges = button("CueListBase - Confirm Apply Changes");
    handles_->scrollKnob = &bay->knobs().find("CueList - Scroll Cue List").getAttributes().find("Value");
  }
  productName_ = handles_->productName.getValueAsString();
  commentModel_ =
      std::find(std::begin(kCommentModels), std::end(kCommentModels), productName_) != std::end(kCommentModels);
  if (commentModel_) {
    handles_->displayComments =
        &cueStatusAttribute(*status, "Snapshot", "Cue List", "Display Cue Comments In Status Overview");
  }

  lumnet_ = std::make_unique<LumnetControl>(host);
  name_ = std::make_unique<CueNameControlImpl>(host, *this);
  // Made before the GPIO and number controls, which are handed a reference to it.
  arrays_ = std::make_unique<CueListStatusArrays>(status->categories().find("Snapshot"), cues_);
  gpio_ = std::make_unique<CueGpioControlImpl>(host, *parts.gpio, *arrays_, *this);
  number_ = std::make_unique<CueNumberControlImpl>(host, *arrays_, *this);
  blackout_ = std::make_unique<BlackoutEvent>(physical->bays(), *status);
  // The scope control comes from the given channels, else from the isolation tree. With neither,
  // scope_ stays null and the scope methods test for that.
  if (!parts.scopeChannels.empty()) {
    status::Category& snapshot = status->categories().find("Snapshot");
    zelk::Attributes& globals = snapshot.parameters().find("Cue Global Controls").getAttributes();
    scope_ = std::make_unique<SnapshotScopeControl>(*this, snapshot.parameters().find("Snapshot Scope").getAttributes(),
                                                    globals.find("Scope All"), globals.find("Scope None"),
                                                    parts.scopeChannels);
  } else if (isolation::Isolation* isolation = isolation::findIsolation(host)) {
    scope_ = SnapshotScopeControl::onTrees(*this, *status, *isolation);
  } else {
    traceCueList(L"no isolation tree: the cues keep no recall scope");
  }
  logic_ = std::make_unique<LogicImpl>(host, cues_, *arrays_, [this] {
    listeners_.forEach([](CueListControlEventSink* listener) { listener->currentCueChanged(); });
  });
  // Refers to the GPIO, Lumnet and blackout parts, so it follows them. It must exist before the
  // first call of added, which builds each cue control on it.
  mediator_ = std::make_unique<CueMediator>(*gpio_, snapshots_, *lumnet_, *blackout_, handles_->gpioGlobal);

  events::OneTimeTimerEvents& timers = events_.oneTimeTimerEvents();
  followOnTimer_ = timers.create(this, true);
  waitTimer_ = timers.create(this, true);
  removalTimer_ = timers.create(this, true);
  // Stays null on the other models; the destructor passes over it.
  if (commentModel_) commentTimer_ = timers.create(this, true);

  // Registered after the parts are made, because the handlers call name_, number_ and gpio_
  // without a null test.
  forEachWatched([this](zelk::Attribute& attribute) { attribute.addEventSink(this); });
  selection_.clear();
  // The class is a sink of more than one kind; the cast picks the one for the cue collection.
  cueList_.cues().addEventSink(static_cast<zelk::DynamicCollectionEventSink<cuelist::Cue>*>(this));
  // The cues the model already holds, so table and model stay one to one.
  std::unique_ptr<zelk::DynamicCollectionIterator<cuelist::Cue>> it(cueList_.cues().iterator());
  // Collected first, so that the walk through the collection has ended before added is called.
  std::vector<cuelist::Cue*> present;
  for (; !it->atEnd(); it->next())
    present.push_back(it->current());
  for (cuelist::Cue* cue : present)
    added(cue);
}

CueListControlImpl::~CueListControlImpl() {
  stopScrolling();
  // Sinks are taken off before anything is torn down, so that no model change reaches a
  // half-dismantled table.
  cueList_.cues().removeEventSink(static_cast<zelk::DynamicCollectionEventSink<cuelist::Cue>*>(this));
  // The display flag lives in the status tree and outlasts this object, so a blinking comment is
  // switched off here. The guard is there because an exception must not leave a destructor.
  if (commentRunning_ && handles_->displayComments != nullptr) {
    zelk::runGuarded(kCueListModule, L"the comment display was not switched off",
                     [&] { handles_->displayComments->setValue(std::int32_t{0}); });
  }
  // Needs handles_ and visits the same attributes as the registration in the constructor.
  forEachWatched([this](zelk::Attribute& attribute) { attribute.removeEventSink(this); });
  events::OneTimeTimerEvents& timers = events_.oneTimeTimerEvents();
  for (events::OneTimeTimerEvent* timer : {followOnTimer_, waitTimer_, removalTimer_, commentTimer_}) {
    if (timer == nullptr) continue;
    // A copy of the name, so that remove does not depend on the timer it is taking away.
    const std::string name = timer->getName();
    timer->stop();
    timers.remove(name);
  }
  // The cues go before the parts their controls tell.
  while (!cues_.empty()) {
    // The GPIO control hears of the entry while it still exists, since it may have the cue
    // registered for an input pin.
    gpio_->cueGoing(cues_.back().get());
    cues_.pop_back();
  }
  lumnet_.reset();
  // The number and GPIO controls were built on *arrays_ and therefore go before it.
  number_.reset();
  gpio_.reset();
  name_.reset();
  arrays_.reset();
  blackout_.reset();
  scope_.reset();
  logic_.reset();
  mediator_.reset();
  keys_.clear();
}

// The single list of watched attributes, used for adding and for removing the sink, so the two
// cannot drift apart. A new branch in attributeChanged needs its attribute here to be reached.
// Null entries, as without a control bay, are left out.
template <class Visit>
void CueListControlImpl::forEachWatched(Visit&& visit) {
  Handles& h = *handles_;
  for (zelk::Attribute* attribute :
       {&h.currentIndex, &h.selectedCueNumber, &h.selectedCueName, &h.startFilterMode, &h.isLoading, h.confirmedAction,
        h.switchScopeMode, h.applyChangesButton, h.scrollKnob}) {
    if (attribute != nullptr) visit(*attribute);
  }
  if (commentModel_) visit(h.selectedCueComment);
}

// --- the listeners -------------------------------------------------------------

void CueListControlImpl::addEventSink(CueListControlEventSink* sink) {
  // A listener that is added twice is still told once.
  if (!listeners_.contains(sink)) listeners_.add(sink);
}

void CueListControlImpl::removeEventSink(CueListControlEventSink* sink) { listeners_.remove(sink); }

// --- the table -----------------------------------------------------------------

std::int32_t CueListControlImpl::currentIndex() const { return handles_->currentIndex.getValueAsLong(); }

// The position is not checked here; currentIndexChanged treats one outside the table as no current
// cue.
void CueListControlImpl::setCurrentIndex(std::int32_t position) { handles_->currentIndex.setValue(position); }

// Item names identify a cue across table changes, which a position does not, so delayed recalls
// keep the name and come here when they are due. The result is -1 for an unknown name.
std::int32_t CueListControlImpl::positionOf(const std::string& cueItemName) const {
  for (std::size_t i = 0; i < cues_.size(); ++i) {
    if (cues_[i]->cueItemName() == cueItemName) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// Null outside the table, so callers may pass a neighbour's position such as -1 or size() without
// a test of their own.
CueControl* CueListControlImpl::cueAt(std::int32_t position) {
  return position >= 0 && position < size() ? cues_[static_cast<std::size_t>(position)].get() : nullptr;
}

// Compares the numbers exactly and takes the first cue on duplicates. Number 0 falls back to the
// first cue when no cue carries it; an empty table gives null.
CueControl* CueListControlImpl::cueByNumber(double number) {
  for (const auto& cue : cues_) {
    if (cue->cueNumber() == number) return cue.get();
  }
  return number == 0.0 ? cueAt(0) : nullptr;
}

// An unknown name gives 0.0, which a cue numbered 0 would give too.
double CueListControlImpl::cueNumberByName(const std::string& cueItemName) {
  const std::int32_t position = positionOf(cueItemName);
  return position >= 0 ? cues_[static_cast<std::size_t>(position)]->cueNumber() : 0.0;
}

// Takes one entry out and puts it in at another position, the entries between closing up by one.
// In A B C D, from 3 to 1 gives A D B C and from 0 to 2 gives B C A D. The controls themselves
// stay where they are in memory, so pointers to them remain valid.
void CueListControlImpl::moveEntry(std::int32_t from, std::int32_t to) {
  if (from == to) return;
  auto first = cues_.begin();
  if (from > to) {
    std::rotate(first + to, first + from, first + from + 1);
  } else {
    std::rotate(first + from, first + from + 1, first + to + 1);
  }
  // Entries outside this range did not move and keep their index.
  for (std::int32_t i = std::min(from, to); i <= std::max(from, to); ++i)
    cues_[static_cast<std::size_t>(i)]->setIndex(i);
}

// Inserts a cue behind the current one, or at the end, and makes it current. The work is shared
// with added, which appends the new control during addCue; the entry is then moved from the end to
// its place.
void CueListControlImpl::insertCue(const std::wstring& snapshotName, bool atEnd) {
  if (handles_->autoCreateCues.getValueAsLong() != 1) return;
  const std::int32_t n = size();
  std::int32_t p = atEnd ? n : currentIndex();
  // Inserting at the end means inserting behind the last cue, which becomes current first. In an
  // empty table p becomes -1 and the new cue lands at 0.
  if (p >= n) {
    p = n - 1;
    setCurrentIndex(p);
  }
  const std::vector<double>& numbers = handles_->cueNumbers.getValueAsDoubleArray();
  double number = 1.0;
  // Behind the last cue the next whole number is taken: 4 after 3, and also 4 after 3.4.
  if (!numbers.empty() && p == static_cast<std::int32_t>(numbers.size()) - 1) {
    const double last = numbers.back();
    number = std::ceil(last);
    if (number == std::trunc(last)) number += 1.0;
  } else if (const CueControl* current = cueAt(currentIndex())) {
    // Inside the table the number lies halfway to the next cue, so a cue between 1 and 2 becomes
    // 1.5.
    const std::int32_t k = currentIndex();
    number = k == n - 1 ? std::floor(current->cueNumber() + 1.0)
                        : numberBetween(current->cueNumber(), cues_[static_cast<std::size_t>(k) + 1]->cueNumber());
  }
  cueList_.addCue(number, snapshotName);
  // A cue whose control could not be made is not in the table.
  if (size() != n + 1) return;
  // added left the new entry at position n. When p is the last position, n equals p + 1 and
  // moveEntry does nothing.
  if (p >= 0 && p < n) moveEntry(n, p + 1);
  cueListChanged(CueListStatusArrays::kAll);
  setCurrentIndex(p + 1);
  handles_->touchMove.setValue(std::int32_t{0});
  // The Last and Next keys now go on from the new cue.
  handles_->lastRecalledCue.setValue(p + 1);
  snapshots_.storeCueList();
}

// Empties the model; the entries leave the table through removing.
void CueListControlImpl::clearCues() { cueList_.removeAllCues(); }

void CueListControlImpl::added(cuelist::Cue* cue) {
  zelk::runGuarded(kCueListModule, L"a new cue was not entered", [&] {
    std::unique_ptr<CueControlImpl> control;
    try {
      control = std::make_unique<CueControlImpl>(*cue, *mediator_);
    } catch (const zelk::NotFoundException&) {
      // A bare cue (the collection's own create) lacks the cue's events: it
      // leaves the model once this notification is over.
      if (post_) {
        post_(messagelog::kSysError, kCueListModule,
              L"The cue " + plat::fromUtf8(cue->getName()) + L" lacks its events and is removed: " +
                  zelk::currentExceptionText());
      }
      // Kept by name, as the cue object is going to be removed. The timer of 0 ms leads to
      // removeRefusedCues once this call has returned.
      refusedCues_.push_back(cue->getName());
      removalTimer_->start(0);
      return;
    }
    const std::int32_t n = size();
    // The index is set to the position the entry is about to take, so the two agree from the
    // start.
    control->setIndex(n);
    cues_.push_back(std::move(control));
    // The new cue takes the desk's scope.
    syncCueScope(cues_.back().get(), true);
    handles_->touchShift.setValue(std::int32_t{0});
  });
}

void CueListControlImpl::removeRefusedCues() {
  // Swapped out first: a name refused during the removals goes into the emptied member and not
  // into the list being walked.
  std::vector<std::string> names;
  names.swap(refusedCues_);
  for (const std::string& name : names)
    cueList_.cues().remove(name);
}

// The model may drop any of its cues, but the table loses the content at its last position. With
// contents A B C and A's cue removed, A's content moves into the third cue, which takes position
// 0; what goes is C's content. A caller that wants certain content gone must therefore move it to
// the end first, as deleteSelectedCues does.
void CueListControlImpl::removing(cuelist::Cue* cue) {
  zelk::runGuarded(kCueListModule, L"a removed cue was not taken out of the table", [&] {
    // Ahead of the early returns, so the scope control lets go of the cue even if the table does
    // not know it.
    if (scope_ != nullptr) scope_->cueGoing(*cue);
    if (cues_.empty()) return;
    const std::int32_t k = currentIndex();
    CueControlImpl& last = *cues_.back();
    if (last.cueItemName() != cue->getName()) {
      const std::int32_t found = positionOf(cue->getName());
      // A cue that added refused was not entered, so its removal ends here.
      if (found < 0) return;
      // The removed cue's position keeps its content, now carried by the
      // last entry's cue; the content at the last position goes.
      CueControlImpl& removed = *cues_[static_cast<std::size_t>(found)];
      gpio_->cueGoing(&removed);
      // Both entries give up their pin registration before the content moves; otherwise a pin
      // could keep pointing to the entry that goes.
      gpio_->cueGoing(&last);
      transferContent(removed, last);
      last.setIndex(found);
      // The pin came over with the content and is registered again for its new carrier. Pin 0
      // means none.
      if (last.inputPin() != 0) gpio_->registerInputPin(last.inputPin(), &last);
      // Puts the removed cue's control last, where the code below drops it.
      std::swap(cues_[static_cast<std::size_t>(found)], cues_.back());
    }
    gpio_->cueGoing(cues_.back().get());
    cues_.pop_back();
    // The current position was the last one and no longer exists, so it moves up by one; for the
    // last remaining cue that gives -1.
    if (size() <= k) {
      setCurrentIndex(k - 1);
      if (cues_.empty()) {
        {
          // Keeps attributeChanged from taking the emptied fields for an operator's edit.
          Raised own(settingTexts_);
          handles_->selectedCueName.setValue(std::wstring());
          handles_->selectedCueNumber.setValue(std::wstring());
        }
        cueListChanged(CueListStatusArrays::kAll);
        name_->cueListChanged();
      }
    }
  });
}

// Republishes just the arrays the kind concerns: 0 the time codes, 1 MIDI in, 2 MIDI out. Other
// kinds are ignored.
void CueListControlImpl::midiEventsChanged(std::int32_t kind) {
  switch (kind) {
    case 0:
      cueListChanged(CueListStatusArrays::kTimecodes);
      break;
    case 1:
      cueListChanged(CueListStatusArrays::kMidiIn);
      break;
    case 2:
      cueListChanged(CueListStatusArrays::kMidiOut);
      break;
    default:
      break;
  }
}

// The way to announce a table change: first the arrays are published, then the listeners are told,
// so that a listener reads current arrays. A narrower change value than kAll avoids asking for
// every cue's UA snapshot.
void CueListControlImpl::cueListChanged(std::int32_t change) {
  if (change == CueListStatusArrays::kAll) {
    for (const auto& cue : cues_)
      cue->setUASnapshotAttached(snapshots_.uaSnapshotExists(cue->snapshotName()));
  }
  arrays_->publish(change);
  listeners_.forEach([&](CueListControlEventSink* listener) { listener->cueListChanged(); });
}

void CueListControlImpl::setCurrentCueTexts() {
  const CueControl* cue = cueAt(currentIndex());
  if (cue == nullptr) return;
  std::wostringstream number;
  number << cue->cueNumber();
  // Without the flag, writing the number would come back as an edit and be set on the cue again.
  Raised own(settingTexts_);
  handles_->selectedCueNumber.setValue(number.str());
  handles_->selectedCueName.setValue(cue->name());
}

// The positions are taken as given; the methods that use the selection check the range themselves.
void CueListControlImpl::setSelection(std::vector<std::int32_t> positions) {
  selection_ = std::move(positions);
  publishSelection();
}

void CueListControlImpl::publishSelection() { handles_->selectedCues.setValue(zelk::LongArray(selection_)); }

void CueListControlImpl::clearSelection() {
  selection_.clear();
  publishSelection();
}

// --- scope -----------------------------------------------------------------------

// "notPerChannel": the current cue's scope into the desk's again; a
// channel's name: that channel's scope into the current cue.
void CueListControlImpl::scopeChanged(const std::string& name) {
  const std::int32_t k = currentIndex();
  if (scope_ == nullptr || k < 0 || cues_.empty()) return;
  if (name == "notPerChannel") {
    if (CueControl* cue = cueAt(k)) syncCueScope(cue, false);
    return;
  }
  scope_->channelScopeChanged(name);
}

// The table holds CueControlImpl alone.
void CueListControlImpl::syncCueScope(CueControl* cue, bool store) {
  // With store true the desk's scope goes into the cue; with false the cue's scope goes onto the
  // desk.
  if (scope_ != nullptr && cue != nullptr) scope_->syncCueScope(static_cast<CueControlImpl*>(cue)->cue(), store);
}

void CueListControlImpl::setScopeActive(bool on) {
  if (scope_ != nullptr) scope_->setActive(on);
}

void CueListControlImpl::resetScope() {
  if (scope_ != nullptr) scope_->resetScope();
}

// Carries a changed scope flag over to the other selected cues. This needs at least two selected
// cues with the current one among them; otherwise the change concerns the current cue alone.
void CueListControlImpl::applyScopeAttributeToSelection(zelk::Attribute& scope) {
  const std::int32_t k = currentIndex();
  if (k < 0 || selection_.size() <= 1 || std::find(selection_.begin(), selection_.end(), k) == selection_.end()) return;
  const std::int32_t value = scope.getValueAsLong();
  for (std::int32_t position : selection_) {
    if (position < 0 || position >= size()) continue;
    zelk::Attribute* flag =
        cues_[static_cast<std::size_t>(position)]->snapshotScopeEvent().getAttributes().lookup(scope.getName());
    if (flag != nullptr) flag->setValue(value);
  }
}

void CueListControlImpl::refreshCueScopes() {
  // The scope control does the work when there is one; the loop below applies the rule on the
  // cues' own attributes.
  if (scope_ != nullptr) {
    for (const auto& cue : cues_)
      scope_->enableVcaScopeIfNone(cue->cue());
    return;
  }
  for (const auto& cue : cues_) {
    zelk::Attributes& scope = cue->snapshotScopeEvent().getAttributes();
    zelk::Attribute* flags[] = {scope.lookup("VCA VCA LABEL"), scope.lookup("VCA VCA FADER"),
                                scope.lookup("VCA VCA ASSIGN")};
    if (std::any_of(std::begin(flags), std::end(flags), [](zelk::Attribute* flag) { return flag == nullptr; }))
      continue;
    // Switched on when all three are off: 0, 0, 0 becomes 1, 1, 1, whereas 0, 1, 0 is taken as
    // chosen and stays.
    if (std::all_of(std::begin(flags), std::end(flags),
                    [](zelk::Attribute* flag) { return flag->getValueAsLong() == 0; })) {
      for (zelk::Attribute* flag : flags)
        flag->setValue(std::int32_t{1});
    }
  }
}

// --- recall --------------------------------------------------------------------

void CueListControlImpl::recallCueByName(const std::string& cueItemName) {
  // A name that is no longer in the table is ignored, so a follow-on cue deleted in the meantime
  // does no harm to the sequence.
  const std::int32_t position = positionOf(cueItemName);
  if (position >= 0) recall(position);
}

// Recalls the cue at a position that must lie inside the table. Whether the cue is enabled is not
// tested here; recallKey does that. It also arranges the follow-on cue: after a delay, after the
// snapshot read, or at once.
void CueListControlImpl::recall(std::int32_t k) {
  // Dropped, not queued, while cues are switched off globally or an earlier recall still waits for
  // its snapshot.
  if (handles_->cuesGlobal.getValueAsLong() == 0 || !idle_) return;
  CueControlImpl* cue = cues_[static_cast<std::size_t>(k)].get();
  // A snapshot read is expected when the cue has a snapshot, its recall is enabled and desk
  // snapshots are on globally. A cue without one leaves idle_ true and the next recall may come
  // right away.
  const bool waits = hasSnapshot(*cue) && cue->snapshotEnable() && handles_->deskSnapGlobal.getValueAsLong() != 0;
  idle_ = !waits;
  // Limits the wait: if no read or failure is reported, onTimeout opens the way for the next
  // recall.
  if (waits) waitTimer_->start(kRecallWaitMs);
  setCurrentIndex(k);
  handles_->lastRecalledCue.setValue(k);
  // A cue that waits is announced by snapshotRead instead, once the desk has the new state.
  if (idle_) {
    listeners_.forEach([&](CueListControlEventSink* listener) { listener->currentCueChanged(); });
    listeners_.forEach([&](CueListControlEventSink* listener) { listener->cueRecalled(cueAt(k)); });
  }
  // A listener may have changed the table.
  if (cueAt(k) != cue) return;
  // A name left from an earlier recall would otherwise be started by this cue's snapshot read.
  immediateFollowOnCue_.clear();
  // 0 means no follow-on. Testing it first also keeps cueByNumber from falling back to the first
  // cue.
  const double target = cue->targetCueNumber();
  CueControl* next = target != 0.0 && cue->timeEventActive() ? cueByNumber(target) : nullptr;
  if (next == nullptr) {
    execute(*cue);
    return;
  }
  // The name is kept instead of the pointer, because the table may change before the follow-on is
  // due.
  const std::string nextName = next->cueItemName();
  const auto ms = static_cast<std::int64_t>(cue->afterSeconds() * 1000);
  // The timer is started before the cue is executed, so the time the recall takes is not added to
  // the delay. 2.5 seconds give 2500 ms.
  if (ms > 0) {
    // A delay still running from an earlier cue gives way to this one.
    stopFollowOn();
    followOnCue_ = nextName;
    followOnRunning_ = true;
    // The limit keeps a very long delay from wrapping round in the conversion to 32 bits.
    followOnTimer_->start(static_cast<std::uint32_t>(std::min<std::int64_t>(ms, 0xFFFFFFFE)));
    execute(*cue);
  } else if (hasSnapshot(*cue) && cue->snapshotEnable()) {
    // The next cue follows once this one's snapshot has been read.
    immediateFollowOnCue_ = nextName;
    execute(*cue);
  } else {
    // There is nothing to wait for, so the next cue is recalled inside this call; a chain of such
    // cues runs through in one go, each executed before its successor.
    stopFollowOn();
    execute(*cue);
    recallCueByName(nextName);
  }
}

void CueListControlImpl::execute(CueControlImpl& cue) {
  cue.recall(preview_);
  gpio_->pulseOutput(preview_);
}

// Stops the delay but leaves the name in followOnCue_; isLoadingChanged clears that as well.
void CueListControlImpl::stopFollowOn() {
  if (followOnRunning_) followOnTimer_->stop();
  followOnRunning_ = false;
}

// Ends the wait for a snapshot and stops its timer, so that an old timeout cannot cut a later wait
// short. It has no effect when nothing is waiting.
void CueListControlImpl::becomeIdle() {
  if (!idle_) waitTimer_->stop();
  idle_ = true;
}

// Last and Next start from the last recalled cue and use the current position when there is none.
// Disabled cues are passed over: with 2 recalled and 3 disabled, Next recalls 4. Neither key wraps
// round at the ends.
void CueListControlImpl::recallKey(std::int32_t key) {
  const std::int32_t n = size();
  const std::int32_t last = handles_->lastRecalledCue.getValueAsLong();
  const std::int32_t from = last >= 0 ? last : currentIndex();
  switch (key) {
    case kRecallCue: {
      const std::int32_t k = currentIndex();
      if (k >= 0 && k < n && cues_[static_cast<std::size_t>(k)]->enabled() != 0) recall(k);
      break;
    }
    case kLastCue:
      // No cue lies before the first one, and a remembered position may be past the end of a table
      // that has shrunk.
      if (from <= 0 || from >= n) break;
      for (std::int32_t i = from - 1; i >= 0; --i) {
        if (cues_[static_cast<std::size_t>(i)]->enabled() != 0) {
          recall(i);
          break;
        }
      }
      break;
    case kNextCue:
      if (from < 0 || from >= n - 1) break;
      for (std::int32_t i = from + 1; i < n; ++i) {
        if (cues_[static_cast<std::size_t>(i)]->enabled() != 0) {
          recall(i);
          break;
        }
      }
      break;
    default:
      break;
  }
}

void CueListControlImpl::pressed(int id, std::int32_t value) {
  zelk::runGuarded(kCueListModule, L"a cue key was not handled", [&] {
    // The scroll keys need the release too, since scrolling has to stop with it; the other keys
    // act on the press alone.
    if (id == kCueUp || id == kCueDown) {
      scrollKeyChanged(id == kCueUp ? Direction::up : Direction::down, value);
    } else if (value == 1) {
      recallKey(id);
    }
  });
}

// --- the touch screen's operations -----------------------------------------------

void CueListControlImpl::lumnetVenueTexts(std::vector<std::wstring>& texts) {
  // Appends to whatever texts already holds, one text per cue in table order.
  texts.reserve(texts.size() + cues_.size());
  for (const auto& cue : cues_) {
    const std::string text = lumnetVenueText(cue->cue());
    texts.emplace_back(text.begin(), text.end());
  }
}

// Mode 0 toggles the current cue in the selection, mode 1 selects all cues or none, mode 2 begins
// or ends a range selection.
void CueListControlImpl::select(std::int32_t mode) {
  // In move mode the selection is the block being moved and has to stay as it is.
  if (moveMode_) return;
  Handles& h = *handles_;
  const std::int32_t k = currentIndex();
  const std::int32_t n = size();
  // Valid until selection_ changes, so each branch uses it before altering the vector.
  const auto selected = std::find(selection_.begin(), selection_.end(), k);
  switch (mode) {
    case 0:
      if (selected != selection_.end()) {
        selection_.erase(selected);
      } else if (k >= 0 && k < n) {
        selection_.push_back(k);
      }
      publishSelection();
      break;
    case 1:
      // Compares sizes alone: with fewer positions than cues everything is selected, with a full
      // selection it is emptied.
      if (n != 0 && selection_.size() < static_cast<std::size_t>(n)) {
        selection_.resize(static_cast<std::size_t>(n));
        std::iota(selection_.begin(), selection_.end(), 0);
      } else {
        selection_.clear();
      }
      publishSelection();
      h.touchShift.setValue(std::int32_t{0});
      break;
    case 2:
      if (n == 0 || h.touchMove.getValueAsLong() != 0) return;
      if (h.touchShift.getValueAsLong() != 0) {
        // Ending the range on its own anchor takes the anchor out again.
        if (selected != selection_.end() && k >= 0 && shiftAnchor_ == k) {
          selection_.erase(selected);
          publishSelection();
        }
        h.touchShift.setValue(std::int32_t{0});
        shiftAnchor_ = -1;
      } else {
        // The anchor is where the range starts; stepBy measures growing and shrinking from it.
        h.touchShift.setValue(std::int32_t{1});
        shiftAnchor_ = k;
        if (k >= 0 && k < n && selected == selection_.end()) {
          selection_.push_back(k);
          publishSelection();
        }
      }
      break;
    default:
      break;
  }
}

void CueListControlImpl::step(std::int32_t direction) {
  if (direction == 0) {
    stepUp();
  } else if (direction == 1) {
    stepDown();
  }
}

// Moves one position up (-1) or down (1). In move mode the block goes first and the current
// position follows, so a current cue inside the block stays current: with the block at 2 and 3 and
// cue 3 current, one step down leaves the block at 3 and 4 and the current position at 4.
void CueListControlImpl::stepBy(std::int32_t direction) {
  Handles& h = *handles_;
  const std::int32_t n = size();
  if (moveMode_) {
    const std::int32_t current = currentIndex();
    // With nothing selected, the current cue alone is the block.
    if (selection_.empty() && current >= 0 && current < n) selection_.push_back(current);
    if (selectionIsBlock()) moveBlock(direction);
  }
  const std::int32_t k = currentIndex();
  // Stays -1 at either end of the list, where there is no step to take.
  std::int32_t j = -1;
  if (direction < 0 ? k > 0 : k < n - 1) {
    j = k + direction;
    setCurrentIndex(j);
  }
  if (h.touchShift.getValueAsLong() == 0 || moveMode_) return;
  // The shift selection grows away from its anchor and shrinks towards it.
  std::sort(selection_.begin(), selection_.end());
  if (j != -1 && std::find(selection_.begin(), selection_.end(), j) == selection_.end()) selection_.push_back(j);
  // With the anchor at 4, a step from 6 to 5 comes nearer to it, so 6 leaves the selection. A step
  // from 4 to 5 goes away from it, so 4 stays and 5 is added.
  if (j >= 0 && std::abs(shiftAnchor_ - j) < std::abs(shiftAnchor_ - k)) {
    const auto left = std::find(selection_.begin(), selection_.end(), k);
    if (left != selection_.end()) selection_.erase(left);
  }
  publishSelection();
}

// True for a gapless run of positions inside the table; duplicates and an empty selection give
// false. moveBlock and renumberBlock rely on this, as they use the first and last position without
// a test.
bool CueListControlImpl::selectionIsBlock() const {
  if (selection_.empty()) return false;
  std::vector<std::int32_t> sorted = selection_;
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (sorted[i] != sorted.front() + static_cast<std::int32_t>(i)) return false;
  }
  return sorted.front() >= 0 && sorted.back() < size();
}

// The neighbour on the side the block moves to goes round it to the other
// side; the last recalled cue follows its cue.
void CueListControlImpl::moveBlock(std::int32_t direction) {
  Handles& h = *handles_;
  std::sort(selection_.begin(), selection_.end());
  const std::int32_t first = selection_.front();
  const std::int32_t last = selection_.back();
  // At the edge of the table the block stays put.
  if (direction < 0 ? first > 0 : last < size() - 1) {
    const std::int32_t recalled = h.lastRecalledCue.getValueAsLong();
    if (direction < 0) {
      // One rotation moves the whole block. In A B C D with B and C selected, a step up sends A
      // from 0 to 2, giving B C A D.
      moveEntry(first - 1, last);
    } else {
      moveEntry(last + 1, first);
    }
    // The position was read before the move and is now translated. In B C A D above, a recalled B
    // goes from 1 to 0 and a recalled A from 0 to 2.
    if (recalled >= first && recalled <= last) {
      h.lastRecalledCue.setValue(recalled + direction);
    } else if (direction < 0 && recalled == first - 1) {
      h.lastRecalledCue.setValue(last);
    } else if (direction > 0 && recalled == last + 1) {
      h.lastRecalledCue.setValue(first);
    }
    for (std::int32_t& position : selection_)
      position += direction;
    publishSelection();
    h.selectionIsMoved.setValue(std::int32_t{1});
  }
  cueListChanged(CueListStatusArrays::kAll);
}

// The first call begins moving and remembers where; the second ends it, gives the block fitting
// numbers and stores the list.
void CueListControlImpl::toggleMoveMode() {
  Handles& h = *handles_;
  const std::int32_t k = currentIndex();
  if (!moveMode_) {
    moveMode_ = true;
    moveOrigin_ = k;
    return;
  }
  moveMode_ = false;
  // Back where it began, so the old numbers still fit and nothing has to be stored.
  if (k == moveOrigin_) {
    h.touchShift.setValue(std::int32_t{0});
    clearSelection();
    h.selectionIsMoved.setValue(std::int32_t{0});
    return;
  }
  // A block that came apart keeps its numbers and the selection.
  if (!selectionIsBlock()) return;
  // Renumbering precedes publishing, the texts and storing, because all three take the new
  // numbers.
  renumberBlock();
  cueListChanged(CueListStatusArrays::kAll);
  setCurrentCueTexts();
  h.touchShift.setValue(std::int32_t{0});
  clearSelection();
  h.selectionIsMoved.setValue(std::int32_t{0});
  snapshots_.storeCueList();
  listeners_.forEach([&](CueListControlEventSink* listener) { listener->currentCueChanged(); });
}

void CueListControlImpl::renumberBlock() {
  std::vector<std::int32_t> block = selection_;
  std::sort(block.begin(), block.end());
  // cueAt gives null beyond either end, which blockNumbers reads as a missing neighbour. Two cues
  // moved between 3 and 4 become 3.33 and 3.66.
  const std::vector<double> numbers = blockNumbers(cueAt(block.front() - 1), cueAt(block.back() + 1),
                                                   cueAt(block.back()), static_cast<std::int32_t>(block.size()));
  for (std::size_t i = 0; i < block.size(); ++i) {
    if (CueControl* cue = cueAt(block[i])) cue->setCueNumber(numbers[i]);
  }
}

// Leaves move mode without renumbering. It serves deleting and duplicating, after which the
// remembered positions no longer describe a block.
void CueListControlImpl::endMoveMode() {
  moveMode_ = false;
  handles_->touchShift.setValue(std::int32_t{0});
  handles_->touchMove.setValue(std::int32_t{0});
}

void CueListControlImpl::tellCueListParts() {
  gpio_->cueListChanged();
  number_->cueListChanged();
  name_->cueListChanged();
}

// The selected entries (or the current one) go to the end of the table in
// one pass, each remaining entry taking its new position once; then the
// model drops its last cue as often, the content at the last position going
// each time (see removing).
void CueListControlImpl::deleteSelectedCues() {
  Handles& h = *handles_;
  if (cues_.empty()) return;
  const std::int32_t k = currentIndex();
  if (selection_.empty()) selection_.push_back(k);
  std::sort(selection_.begin(), selection_.end());
  // Duplicates would make the count m too large and shift the last recalled position too far.
  selection_.erase(std::unique(selection_.begin(), selection_.end()), selection_.end());
  const auto m = static_cast<std::int32_t>(selection_.size());
  const std::int32_t recalled = h.lastRecalledCue.getValueAsLong();
  if (std::binary_search(selection_.begin(), selection_.end(), recalled)) {
    // The recalled cue itself is being deleted.
    h.lastRecalledCue.setValue(std::int32_t{-1});
  } else if (recalled > selection_.back()) {
    // All deleted cues lie before it: with 1 and 2 deleted, a recalled 5 becomes 3.
    h.lastRecalledCue.setValue(recalled - m);
  }
  if (k < 0 || k >= size()) return;

  // Marked by old position, which works because no entry has moved yet.
  std::vector<char> doomed(cues_.size(), 0);
  for (auto s = selection_.rbegin(); s != selection_.rend(); ++s) {
    if (*s < 0 || *s >= size()) continue;
    CueControlImpl& entry = *cues_[static_cast<std::size_t>(*s)];
    doomed[static_cast<std::size_t>(*s)] = 1;
    if (entry.inputPin() != 0) gpio_->releaseInputPin(entry.inputPin());
    // A snapshot goes with its cue, which is why duplicateSelectedCues gives each copy a snapshot
    // of its own.
    if (hasSnapshot(entry)) snapshots_.deleteSnapshot(entry.snapshotName());
  }
  CueTable kept;
  CueTable going;
  kept.reserve(cues_.size());
  for (std::size_t i = 0; i < cues_.size(); ++i)
    (doomed[i] != 0 ? going : kept).push_back(std::move(cues_[i]));
  const std::size_t removals = going.size();
  for (auto& entry : going)
    kept.push_back(std::move(entry));
  // Deleting B from A B C D leaves A C D B here: both groups keep their order, with the entries to
  // go at the end.
  cues_ = std::move(kept);
  for (std::size_t i = 0; i < cues_.size(); ++i) {
    if (cues_[i]->index() != static_cast<std::int32_t>(i)) cues_[i]->setIndex(static_cast<std::int32_t>(i));
  }
  // The model's last cue need not be the table's last entry. In that case removing moves its
  // content to another cue, so after each call it is the content at the table's end that has gone.
  for (std::size_t i = 0; i < removals; ++i)
    cueList_.removeLastCue(0);

  clearSelection();
  cueListChanged(CueListStatusArrays::kAll);
  endMoveMode();
  snapshots_.storeCueList();
  tellCueListParts();
  // The current position is read again, as removing may have moved it.
  if (CueControl* current = cueAt(currentIndex())) {
    syncCueScope(current, false);
    setCurrentCueTexts();
  }
  listeners_.forEach([&](CueListControlEventSink* listener) { listener->currentCueChanged(); });
}

// Puts a copy of each selected cue behind the last selected one. With 1 and 2 selected, the copies
// land at 3 and 4. The sources lie before them, so their positions hold throughout the loop.
void CueListControlImpl::duplicateSelectedCues() {
  Handles& h = *handles_;
  if (cues_.empty()) return;
  const std::int32_t began = currentIndex();
  const std::int32_t recalled = h.lastRecalledCue.getValueAsLong();
  // Remembered as a pointer, because insertCue overwrites "Last Recalled Cue" and the inserts move
  // positions; the entry's own address stays the same.
  const CueControlImpl* recalledCue =
      recalled >= 0 && recalled < size() ? cues_[static_cast<std::size_t>(recalled)].get() : nullptr;
  if (selection_.size() > 1) std::sort(selection_.begin(), selection_.end());
  if (selection_.empty()) selection_.push_back(began);
  std::int32_t q = selection_.back();
  const std::vector<std::int32_t> sources = selection_;
  for (const std::int32_t s : sources) {
    if (s < 0 || s >= size()) continue;
    // insertCue works behind the current cue, so the previous copy, or at first the last selected
    // cue, is made current.
    setCurrentIndex(q);
    ++q;
    const std::int32_t before = size();
    insertCue(kCueWithoutSnapshot, false);
    // No new cue (cues are not made now): nothing is copied.
    if (size() != before + 1 || q >= size()) continue;
    CueControlImpl& source = *cues_[static_cast<std::size_t>(s)];
    CueControlImpl& copy = *cues_[static_cast<std::size_t>(q)];
    copy.setName(L"D_" + source.name());
    copy.setComment(source.comment());
    copy.setBlackout(source.blackout() ? 1 : 0);
    copy.setLumnetEnable(source.lumnetEnable() ? 1 : 0);
    copy.setLumnetVenue(source.lumnetVenue());
    copy.setGPOEnable(source.gpoEnable() ? 1 : 0);
    copy.setOutputPin(source.outputPin());
    // A copied snapshot, not a shared name: otherwise updating or deleting one cue's snapshot
    // would hit the other cue as well.
    copy.setSnapshotName(hasSnapshot(source) ? snapshots_.copySnapshot(source.snapshotName())
                                             : std::wstring(kCueWithoutSnapshot));
    copy.setSnapshotEnable(source.snapshotEnable() ? 1 : 0);
    copy.setUASnapshot(source.uaSnapshotAttached(), source.uaDeviceIdentity());
    copy.setUARecallEnable(source.uaRecallEnable() ? 1 : 0);
    copy.setCrossfadeEnable(source.crossfadeEnable());
    copy.setCrossfadeTime(source.crossfadeTime());
    copy.setSwitchPosition(source.switchPosition());
    copy.copySendEvents(source.sendEvents());
    copy.copySnapshotScope(source.snapshotScopeEvent());
  }
  cueListChanged(CueListStatusArrays::kAll);
  setCurrentCueTexts();
  // The recalled cue is looked up again, since copies placed before it have pushed it down.
  if (recalledCue != nullptr) {
    for (std::size_t i = 0; i < cues_.size(); ++i) {
      if (cues_[i].get() == recalledCue) h.lastRecalledCue.setValue(static_cast<std::int32_t>(i));
    }
  }
  tellCueListParts();
  if (CueControl* next = cueAt(began + 1)) syncCueScope(next, false);
  clearSelection();
  endMoveMode();
  // The copies' content joins the stored cue list (each new cue was stored
  // bare, before it was filled).
  snapshots_.storeCueList();
}

void CueListControlImpl::updateSelectedSnapshot() {
  const CueControl* cue = cueAt(currentIndex());
  if (cue == nullptr) return;
  if (hasSnapshot(*cue)) snapshots_.updateSnapshot(cue->snapshotName());
  clearSelection();
}

// --- apply changes ------------------------------------------------------------------

// A path is of a snapshot when its file name is the name with one of the
// level files' extensions: "Song" is not "Song1", "StartSnapshot x" is no
// start snapshot.
bool CueListControlImpl::isPathOf(const std::wstring& path, const std::wstring& name) const {
  // An empty name would otherwise match a file that consists of an extension alone.
  if (name.empty()) return false;
  const std::size_t slash = path.find_last_of(L"\\/");
  const std::wstring_view file =
      slash == std::wstring::npos ? std::wstring_view(path) : std::wstring_view(path).substr(slash + 1);
  if (file.size() <= name.size() || file.substr(0, name.size()) != name) return false;
  // Comparing the whole rest is what separates the names: for "Song", the file "Song1.snp" leaves
  // "1.snp", which is no known extension.
  const std::wstring_view extension = file.substr(name.size());
  for (const wchar_t* known : {L".snp", L".snp_v3", L".snp_v4_8", L".bk1", L".bk2"})
    if (extension == known) return true;
  return false;
}

// The start snapshot of the show loaded now (or one of its backups).
bool CueListControlImpl::isStartSnapshot(const std::wstring& path) const {
  if (!isPathOf(path, L"StartSnapshot")) return false;
  std::wstring folder;
  snapshots_.showFolder(folder);
  // The path's folder is taken without its last separator, so the show folder has to end the same
  // way to compare equal.
  while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/'))
    folder.pop_back();
  const std::size_t slash = path.find_last_of(L"\\/");
  return !folder.empty() && slash != std::wstring::npos && path.compare(0, slash, folder) == 0 &&
         slash == folder.size();
}

std::vector<std::wstring>::iterator CueListControlImpl::applyEntryOf(const std::wstring& path) {
  return std::find_if(applyChanges_.begin(), applyChanges_.end(),
                      [&](const std::wstring& name) { return isPathOf(path, name); });
}

// The confirmed question of the "Apply Changes" key: the desk as it is now
// is kept in a snapshot of its own, whose store starts the rewriting.
void CueListControlImpl::confirmedAction(const std::wstring& action) {
  if (action != L"RecallSelectedSnapshot") return;
  // From here on a name in temporaryName_ marks a running apply. snapshotWritten waits for this
  // very snapshot before the first one is recalled.
  temporaryName_ = snapshots_.storeSnapshot();
  clearSelection();
}

// Begins a chain that runs through the engine's reports: recallNextToApply recalls a snapshot,
// snapshotRead stores it again from the desk, and snapshotWritten counts it through applyStepDone,
// which recalls the next.
void CueListControlImpl::startApplyChanges() {
  if (applyChanges_.empty()) return;
  Handles& h = *handles_;
  h.startApplyChanges.setValue(std::int32_t{1});
  // Each snapshot's share of the progress, 0.25 for four of them.
  applyStep_ = 1.0 / static_cast<double>(applyChanges_.size());
  h.fileOperation.setValue(std::wstring(L"false"));
  h.progress.setValue(0.0);
  recallNextToApply();
}

void CueListControlImpl::recallNextToApply() {
  snapshots_.recallSnapshot(applyChanges_.front(), true, 0, 0, true, false);
}

void CueListControlImpl::applyStepDone(const std::wstring& path) {
  const auto done = applyEntryOf(path);
  // Reports about snapshots outside the list do not advance the run.
  if (done == applyChanges_.end()) return;
  applyChanges_.erase(done);
  handles_->progress.setValue(handles_->progress.getValueAsDouble() + applyStep_);
  if (applyChanges_.empty()) {
    finishApplyChanges();
  } else {
    recallNextToApply();
  }
}

void CueListControlImpl::finishApplyChanges() {
  Handles& h = *handles_;
  // Brings back the desk's former state. Its read report ends the run in snapshotRead, where the
  // temporary snapshot is deleted.
  if (!temporaryName_.empty()) snapshots_.recallSnapshot(temporaryName_, true, 0, 0, true, false);
  if (h.resetScope.getValueAsLong() == 1) {
    h.resetScope.setValue(std::int32_t{0});
    if (h.showScope != nullptr) {
      // 1 followed by 0 acts like pressing and releasing the "Show Scope" button.
      h.showScope->setValue(std::int32_t{1});
      h.showScope->setValue(std::int32_t{0});
    }
  }
  h.progress.setValue(1.0);
  h.fileOperation.setValue(std::wstring(L"done"));
  if (CueControl* current = cueAt(currentIndex())) {
    setScopeActive(true);
    syncCueScope(current, false);
  }
  if (h.mappingMode != nullptr) h.mappingMode->setValue(std::wstring(L"CueListTactronix"));
  h.touchShift.setValue(std::int32_t{0});
}

// --- the engine's reports ---------------------------------------------------------

void CueListControlImpl::snapshotRead(const std::string& level, const std::wstring& path) {
  // The order of the tests below matters. A start snapshot means a loaded show; while snapshots
  // are left to apply, a read belongs to that run; then comes the return of the desk's former
  // state; what remains answers a waiting cue recall.
  if (level != kCueSnapshotLevel) return;
  if (isStartSnapshot(path)) {
    showLoaded(path);
    return;
  }
  if (!applyChanges_.empty()) {
    // A snapshot to apply was recalled: it is stored again from the desk.
    becomeIdle();
    const auto recalled = applyEntryOf(path);
    // The entry stays in the list until the write is reported, because applyStepDone finds it
    // there.
    if (recalled != applyChanges_.end()) snapshots_.updateSnapshot(*recalled);
    return;
  }
  if (restorePending_ && isPathOf(path, temporaryName_)) {
    // The desk is back as it was before apply changes.
    restorePending_ = false;
    snapshots_.deleteSnapshot(temporaryName_);
    temporaryName_.clear();
    handles_->startApplyChanges.setValue(std::int32_t{0});
    return;
  }
  // No recall is waiting, so this read was not asked for by a cue.
  if (idle_) return;
  // The two notices that recall held back for a cue with a snapshot.
  listeners_.forEach([&](CueListControlEventSink* listener) { listener->currentCueChanged(); });
  listeners_.forEach([&](CueListControlEventSink* listener) { listener->cueRecalled(cueAt(currentIndex())); });
  becomeIdle();
  if (!immediateFollowOnCue_.empty()) {
    // A copy, because recall clears immediateFollowOnCue_ while it still uses the name. becomeIdle
    // had to come first, as recall refuses while a wait is on.
    const std::string next = immediateFollowOnCue_;
    recallCueByName(next);
  }
}

// A written or unreadable snapshot of apply changes is a step done; a short
// companion beside its long file counts once, through the long one.
void CueListControlImpl::snapshotWritten(const std::string& level, const std::wstring& path) {
  if (level != kCueSnapshotLevel || temporaryName_.empty()) return;
  // The first write of the temporary snapshot starts the run; restorePending_ keeps a second
  // report of it from starting the run again.
  if (isPathOf(path, temporaryName_) && !restorePending_) {
    restorePending_ = true;
    startApplyChanges();
    return;
  }
  if (isPathOf(path, L"StartSnapshot")) return;
  // 7 is the length of ".snp_v3".
  if (path.size() > 7 && path.compare(path.size() - 7, 7, L".snp_v3") == 0) {
    applyStepDone(path);
  } else if (!plat::fs::exists(path + L"_v3")) {
    applyStepDone(path);
  }
}

void CueListControlImpl::snapshotReadFailed(const std::string& level, const std::wstring& path, bool isUA) {
  // A failed UA read ends the wait whatever its level.
  if (isUA) {
    becomeIdle();
    return;
  }
  if (level != kCueSnapshotLevel) return;
  becomeIdle();
  // While changes are applied, an unreadable snapshot is counted as done, so that the run goes on
  // with the next one.
  if (temporaryName_.empty()) return;
  if (path.size() > 7 && path.compare(path.size() - 7, 7, L".snp_v3") == 0) {
    applyStepDone(path);
  } else if (!plat::fs::exists(path + L"_v3")) {
    applyStepDone(path);
  }
}

// --- the end of a show load ----------------------------------------------------------

void CueListControlImpl::showLoaded(const std::wstring& startSnapshot) {
  Handles& h = *handles_;
  const std::int32_t k = currentIndex();
  becomeIdle();
  OldShowConverter converter(snapshots_, *this, *arrays_, cues_, readOnlyShow());
  // A show of the old format has its start snapshot in the short layout alone.
  const bool old =
      isPathOf(startSnapshot, L"StartSnapshot") && startSnapshot.compare(startSnapshot.size() - 4, 4, L".snp") == 0;
  // Does nothing for a show in the newer format. The separated snapshots and added cues are stored
  // at once.
  const auto convert = [&] {
    if (!old) return;
    plat::debugOutput(L"StaticAutomation:: start converting an old show \n");
    converter.addCuesForUnreferencedSnapshots();
    converter.separateSharedSnapshots();
    converter.resetCueFeatures();
    snapshots_.storeCueList();
  };
  if (k >= 0 && k < size()) {
    // The table is put in order before the listeners hear of the loaded list and before the
    // conversion works on it.
    orderByIndex();
    listeners_.forEach([&](CueListControlEventSink* listener) { listener->cueListLoaded(); });
    convert();
    if (old && !cues_.empty()) setCurrentIndex(0);
    cueListChanged(CueListStatusArrays::kAll);
    setCurrentCueTexts();
    if (CueControl* cue = cueAt(k)) {
      syncCueScope(cue, false);
      setScopeActive(true);
    }
    tellCueListParts();
  } else {
    convert();
    // No usable current position came with the show, so the first cue becomes current, or none in
    // an empty list.
    setCurrentIndex(cues_.empty() ? -1 : 0);
    // The name field of the cue list page reads the list again with that page.
    resetScope();
    cueListChanged(CueListStatusArrays::kAll);
  }
  // Follows the conversion, so that added cues and separated snapshots are looked at too.
  converter.markMissingSnapshots();
  h.touchShift.setValue(std::int32_t{0});
  // No cue of this show has been recalled yet.
  h.lastRecalledCue.setValue(std::int32_t{-1});
}

bool CueListControlImpl::readOnlyShow() const { return handles_->isReadOnly.getValueAsLong() != 0; }

// Each position takes the entry whose "Index" it is, the first later one
// that has it; an entry whose "Index" no position claims takes the position
// it is left at.
void CueListControlImpl::orderByIndex() {
  // With the indices 2, 0, 1 the first pass swaps the first two entries and the second pass the
  // last two, giving 0, 1, 2. Of two entries with index 0 the second is given 1. Afterwards each
  // index equals its position.
  for (std::size_t i = 0; i < cues_.size(); ++i) {
    const auto want = static_cast<std::int32_t>(i);
    if (cues_[i]->index() != want) {
      for (std::size_t j = i + 1; j < cues_.size(); ++j) {
        if (cues_[j]->index() == want) {
          std::swap(cues_[i], cues_[j]);
          break;
        }
      }
    }
    if (cues_[i]->index() != want) cues_[i]->setIndex(want);
  }
  snapshots_.storeCueList();
}

// --- the surface and the status tree ------------------------------------------------

void CueListControlImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& /*context*/) {
  zelk::runGuarded(kCueListModule, L"a cue list change was not handled", [&] {
    Handles& h = *handles_;
    // Compared by address. A null handle cannot equal it, so the optional attributes need no test
    // here.
    const zelk::Attribute* changed = &attribute;
    const std::int32_t k = currentIndex();
    if (changed == &h.selectedCueName) {
      // Texts that this class is writing itself are no edit.
      if (!settingTexts_) selectedCueNameChanged(k);
    } else if (changed == &h.selectedCueNumber) {
      if (!settingTexts_) selectedCueNumberChanged(k);
    } else if (changed == &h.isLoading) {
      isLoadingChanged();
    } else if (changed == h.switchScopeMode) {
      switchScopeModePressed(attribute.getValueAsLong());
    } else if (changed == &h.startFilterMode) {
      // Acts on leaving filter mode, when there is a current cue: its scope goes back onto the
      // desk and scope keeping is switched on again.
      if (attribute.getValueAsLong() != 0 || cueAt(k) == nullptr) return;
      syncCueScope(cueAt(k), false);
      setScopeActive(true);
      if (h.mappingMode != nullptr) h.mappingMode->setValue(std::wstring(L"CueListTactronix"));
      if (h.resetScope.getValueAsLong() == 1) {
        h.resetScope.setValue(std::int32_t{0});
        if (h.showScope != nullptr) {
          h.showScope->setValue(std::int32_t{1});
          h.showScope->setValue(std::int32_t{0});
        }
      }
    } else if (changed == h.applyChangesButton) {
      applyChangesPressed(attribute.getValueAsLong());
    } else if (changed == h.confirmedAction) {
      confirmedAction(attribute.getValueAsString());
    } else if (changed == &h.currentIndex) {
      currentIndexChanged(k);
    } else if (changed == h.scrollKnob) {
      knobTurned(attribute.getValueAsLong());
    } else if (changed == &h.selectedCueComment) {
      selectedCueCommentChanged();
    }
  });
}

void CueListControlImpl::selectedCueNameChanged(std::int32_t k) {
  if (k < 0 || k >= size()) return;
  CueControlImpl& cue = *cues_[static_cast<std::size_t>(k)];
  std::wstring text = handles_->selectedCueName.getValueAsString();
  // The text also becomes the snapshot's name, and so has to be usable as a file name.
  plat::makeValidFileName(text);
  // Nothing usable was entered, or the name is unchanged; the cue and its snapshot stay as they
  // are.
  if (text.empty() || text == cue.name()) return;
  if (text.size() > 120) text.resize(120);
  cue.setName(text);
  cueListChanged(CueListStatusArrays::kNames);
  if (hasSnapshot(cue)) {
    std::wstring snapshotName = text;
    // If the renaming fails, the cue has its new name but goes on pointing to the snapshot under
    // the old one.
    if (snapshots_.renameSnapshot(snapshotName)) {
      cue.setSnapshotName(snapshotName);
      cueListChanged(CueListStatusArrays::kSnapshotNames);
    }
  }
  snapshots_.storeCueList();
}

void CueListControlImpl::selectedCueNumberChanged(std::int32_t k) {
  const std::wstring& text = handles_->selectedCueNumber.getValueAsString();
  // An entry with any character besides digits and dots is ignored as a whole.
  if (text.find_first_not_of(L"0123456789.") != std::wstring::npos) return;
  if (k < 0 || k >= size()) return;
  std::wistringstream stream(text);
  double value = 0.0;
  // An empty field counts as 0.
  if (!(stream >> value)) value = 0.0;
  // Cut, not rounded, to hundredths: 2.347 gives 2347 thousandths, then 234 and finally 2.34.
  const auto thousandths = static_cast<long long>(value * 1000);
  cues_[static_cast<std::size_t>(k)]->setCueNumber(static_cast<double>(thousandths / 10) / 100.0);
  cueListChanged(CueListStatusArrays::kNumbers);
}

void CueListControlImpl::isLoadingChanged() {
  Handles& h = *handles_;
  if (h.isLoading.getValueAsLong() == 1) {
    // A new show is coming: positions, pins and the delayed follow-on all belong to the old table
    // and are dropped before it changes.
    clearSelection();
    h.touchShift.setValue(std::int32_t{0});
    h.startFilterMode.setValue(std::int32_t{0});
    followOnCue_.clear();
    stopFollowOn();
    stopComment();
    gpio_->clearInputPins();
    return;
  }
  // The load is over. selectedCueCommentChanged ignores changes during a load, so the decision on
  // the comment display is made here.
  if (commentModel_ && !h.cueNumbers.getValueAsDoubleArray().empty() &&
      h.selectedCueComment.getValueAsString() != kNoComment)
    startComment();
}

void CueListControlImpl::stopComment() {
  // displayComments and the timer exist on the comment models alone.
  if (!commentModel_) return;
  if (commentRunning_) commentTimer_->stop();
  commentRunning_ = false;
  handles_->displayComments->setValue(std::int32_t{0});
}

void CueListControlImpl::startComment() {
  // A running period is cut off, so the new comment is shown at once and for a full period.
  if (commentRunning_) commentTimer_->stop();
  commentRunning_ = true;
  commentTimer_->start(kCommentPeriodMs);
  handles_->displayComments->setValue(std::int32_t{1});
}

void CueListControlImpl::selectedCueCommentChanged() {
  Handles& h = *handles_;
  if (h.isLoading.getValueAsLong() != 0) return;
  if (h.cueNumbers.getValueAsDoubleArray().empty() || h.selectedCueComment.getValueAsString() == kNoComment) {
    stopComment();
  } else {
    startComment();
  }
}

void CueListControlImpl::switchScopeModePressed(std::int32_t value) {
  Handles& h = *handles_;
  // Needs cues and no running apply, and acts on the press alone.
  if (cues_.empty() || h.startApplyChanges.getValueAsLong() != 0 || value != 1) return;
  if (h.startFilterMode.getValueAsLong() == 0) {
    h.startFilterMode.setValue(std::int32_t{1});
    setScopeActive(false);
  } else if (h.applyChanges.getValueAsLong() == 0) {
    // The rest of leaving the mode happens in attributeChanged, which sees this value change.
    // While the apply question is open the mode stays on.
    h.startFilterMode.setValue(std::int32_t{0});
  }
}

// A press with cues selected gathers their snapshots and asks for confirmation; confirmedAction
// carries on from there. Other changes of the button set "Apply Changes" back to 0.
void CueListControlImpl::applyChangesPressed(std::int32_t value) {
  Handles& h = *handles_;
  if (value == 1 && h.applyChanges.getValueAsLong() == 0 && !selection_.empty()) {
    // Sorted, so that the snapshots are rewritten in table order.
    std::sort(selection_.begin(), selection_.end());
    applyChanges_.clear();
    for (std::int32_t position : selection_) {
      const CueControl* cue = cueAt(position);
      if (cue != nullptr && hasSnapshot(*cue)) applyChanges_.push_back(cue->snapshotName());
    }
    if (applyChanges_.empty()) return;
    h.applyChanges.setValue(std::int32_t{1});
    if (h.confirmApplyChanges != nullptr) {
      h.confirmApplyChanges->setValue(std::int32_t{1});
      h.confirmApplyChanges->setValue(std::int32_t{0});
    }
    return;
  }
  h.applyChanges.setValue(std::int32_t{0});
}

void CueListControlImpl::currentIndexChanged(std::int32_t k) {
  // The cue's texts, the parts and the scope are brought up to date before the listeners are told.
  if (k >= 0 && k < size()) {
    setCurrentCueTexts();
    tellCueListParts();
    syncCueScope(cueAt(k), false);
    listeners_.forEach([&](CueListControlEventSink* listener) { listener->currentCueChanged(); });
    return;
  }
  // Without a current cue the scope control must not go on writing into the former one.
  if (scope_ != nullptr) scope_->forgetCue();
  listeners_.forEach([&](CueListControlEventSink* listener) { listener->currentCueChanged(); });
  Raised own(settingTexts_);
  handles_->selectedCueNumber.setValue(std::wstring());
  handles_->selectedCueName.setValue(std::wstring());
}

void CueListControlImpl::knobTurned(std::int32_t value) {
  // Just the sign counts: a value above 0 is one click forward, any other one click back.
  knobCounter_ += value > 0 ? 1 : -1;
  const std::int32_t k = currentIndex();
  // Five clicks net make one cue, so three forward and one back leave two. The counter starts
  // again at the end of the list too, where no step is taken.
  if (knobCounter_ >= 5) {
    if (k < size() - 1) stepDown();
    knobCounter_ = 0;
  } else if (knobCounter_ <= -5) {
    if (k > 0) stepUp();
    knobCounter_ = 0;
  }
}

void CueListControlImpl::onTimeout(events::OneTimeTimerEvent* timer) {
  zelk::runGuarded(kCueListModule, L"a cue list timer was not handled", [&] {
    if (timer == followOnTimer_) {
      // A load that began meanwhile has cleared the name, and there is nothing to recall.
      if (followOnCue_.empty()) return;
      followOnRunning_ = false;
      // A copy, since recall may put the next follow-on into followOnCue_ while this name is in
      // use.
      const std::string next = followOnCue_;
      recallCueByName(next);
    } else if (timer == commentTimer_) {
      zelk::Attribute& display = *handles_->displayComments;
      display.setValue(std::int32_t{display.getValueAsLong() == 0 ? 1 : 0});
      // The timer fires once per start, so each change of the display starts the next period.
      commentTimer_->start(kCommentPeriodMs);
    } else if (timer == waitTimer_) {
      if (idle_) return;
      traceCueList(L"no snapshot read 10 s after a cue recall, the next recall is taken");
      // Set directly, because the timer has run out and needs no stopping. The listeners are not
      // told of this cue's recall.
      idle_ = true;
    } else if (timer == removalTimer_) {
      removeRefusedCues();
    }
  });
}

}  // namespace staticautomation
