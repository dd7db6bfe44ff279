/*
 * Turns presses on desk keys and changes of status attributes into cue list commands. The
 * constructor looks up the needed attributes once and registers this object as their event sink,
 * and attributeChanged then picks the command by which attribute reported. Reordering and
 * renumbering take two steps: the key press raises a flag and pulses a confirm key, and the cue
 * table is changed when the confirmed action text arrives later. Both work in place on the cue
 * table passed in by reference, and the status arrays are published afterwards.
 */
#include "staticautomation/CueListLogic.h"

#include <utility>

#include "staticautomation/CueListStatusArrays.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"
#include "zelk/Plugins.h"

namespace staticautomation {

namespace {

constexpr wchar_t kLogicModule[] = L"StaticAutomation";
constexpr wchar_t kUpdateQuestion[] = L"Are you sure you want to update the snapshot in: ";

// Leaves the key at 0, so the next pulse is again a change from 0 to 1.
void pulseKey(zelk::Attribute& key) {
  key.setValue(std::int32_t{1});
  key.setValue(std::int32_t{0});
}

}  // namespace

// Returns old positions in their new order: entry i names the element that belongs at i. Keys {3,
// 1, 2} give {1, 2, 0}. Equal keys may change places, because a swap can carry one past the other:
// {2, 2, 1} gives {2, 1, 0}.
std::vector<std::size_t> exchangeSortOrder(const std::vector<std::uint32_t>& keys) {
  std::vector<std::uint32_t> sorted = keys;
  std::vector<std::size_t> order(keys.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  const std::size_t n = sorted.size();
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t least = sorted[i];
    for (std::size_t j = i + 1; j < n; ++j) {
      if (least > sorted[j]) {
        std::swap(sorted[i], sorted[j]);
        // Mirrors each swap of the keys, so order[i] keeps naming the original position of
        // sorted[i].
        std::swap(order[i], order[j]);
        // Refreshes the cached key after the swap. With the old value, {3, 1, 2} would next
        // compare 3 with 2 and push the 1 back out of the first place.
        least = sorted[i];
      }
    }
  }
  return order;
}

// The limit applies to the question and cue name together. A cut text ends up four characters
// longer than kQuestionLength, since the " ..." is added after the cut.
std::wstring updateQuestion(const std::wstring& cueName) {
  std::wstring text = kUpdateQuestion + cueName;
  if (text.size() > LogicImpl::kQuestionLength) {
    text.resize(LogicImpl::kQuestionLength);
    text += L" ...";
  }
  return text;
}

// Holds references, not copies, so the desk and status attributes must outlive this object. Being
// references, they also let attributeChanged recognise an attribute by its address.
struct LogicImpl::Handles {
  Handles(virtualdesk::Bay& bay, zelk::Attributes& globals, zelk::Attributes& cueList, zelk::Attributes& scope)
      : confirmedAction(bay.getAttributes().find("ConfirmedAction")),
        tactronixMappingMode(bay.getAttributes().find("TactronixMappingMode")),
        stripTouchMappingMode(bay.getAttributes().find("VirtualStripTouchMappingMode")),
        showScopeButton(key(bay, "SnapScope - Show Scope")),
        reorderButton(key(bay, "CueListBase - Reorder By Timecode")),
        confirmReorderButton(key(bay, "CueListBase - Confirm Reorder By Timecode")),
        renumberButton(key(bay, "CueListBase - Renumber Cue List")),
        confirmRenumberButton(key(bay, "CueListBase - Confirm Renumber Cue List")),
        showScope(globals.find("Show Scope")),
        showTimeCode(globals.find("Show Time Code")),
        startFilterMode(globals.find("Start Filter Mode")),
        reorderByTimecode(globals.find("Reorder By Timecode")),
        resetScope(globals.find("Reset Scope")),
        renumberCueList(globals.find("Renumber Cue List")),
        calculateMappingMode(globals.find("Calculate Mapping Mode")),
        storedCues(cueList.find("Stored Cues")),
        lastRecalledCue(cueList.find("Last Recalled Cue")),
        updateString(cueList.find("Update String")),
        selectedCueName(cueList.find("Selected Cue Name")),
        scopeGroups(scope) {}

  static zelk::Attribute& key(virtualdesk::Bay& bay, const char* name) {
    return bay.buttons().find(name).getAttributes().find("Value");
  }

  zelk::Attribute& confirmedAction;
  zelk::Attribute& tactronixMappingMode;
  zelk::Attribute& stripTouchMappingMode;
  zelk::Attribute& showScopeButton;
  zelk::Attribute& reorderButton;
  zelk::Attribute& confirmReorderButton;
  zelk::Attribute& renumberButton;
  zelk::Attribute& confirmRenumberButton;
  zelk::Attribute& showScope;
  zelk::Attribute& showTimeCode;
  zelk::Attribute& startFilterMode;
  zelk::Attribute& reorderByTimecode;
  zelk::Attribute& resetScope;
  zelk::Attribute& renumberCueList;
  zelk::Attribute& calculateMappingMode;
  zelk::Attribute& storedCues;
  zelk::Attribute& lastRecalledCue;
  zelk::Attribute& updateString;
  zelk::Attribute& selectedCueName;
  zelk::Attributes& scopeGroups;
};

LogicImpl::LogicImpl(zelk::Plugins& host, CueTable& cues, CueListStatusArrays& arrays,
                     std::function<void()> currentCueChanged)
    : cues_(cues), arrays_(arrays), currentCueChanged_(std::move(currentCueChanged)) {
  try {
    virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
    status::Status* status = status::findStatus(host);
    if (desk == nullptr || status == nullptr) throw NotFoundExceptionImpl("the cue list logic needs the desk");
    status::Category& snapshot = status->categories().find("Snapshot");
    h_ = std::make_unique<Handles>(desk->bays().find("Rovudivado 1"),
                                   snapshot.parameters().find("Cue Global Controls").getAttributes(),
                                   snapshot.parameters().find("Cue List").getAttributes(),
                                   snapshot.parameters().find("Snapshot Scope").getAttributes());
  } catch (const zelk::NotFoundException&) {
    h_.reset();
    return;
  }
  // Runs only once the handles exist, because forEachWatched dereferences h_ without a check. The
  // destructor relies on watching_ for the same reason.
  forEachWatched([this](zelk::Attribute& attribute) { attribute.addEventSink(this); });
  watching_ = true;
}

LogicImpl::~LogicImpl() {
  if (watching_) forEachWatched([this](zelk::Attribute& attribute) { attribute.removeEventSink(this); });
}

// Adding and removing sinks share this one list, so an attribute added here is also unregistered
// on destruction. A new branch in attributeChanged needs its attribute listed here to be reached.
template <class Visit>
void LogicImpl::forEachWatched(Visit&& visit) {
  for (zelk::Attribute* attribute : {&h_->renumberButton, &h_->showScopeButton, &h_->confirmedAction,
                                     &h_->calculateMappingMode, &h_->resetScope, &h_->updateString, &h_->reorderButton})
    visit(*attribute);
}

void LogicImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& /*context*/) {
  // A return inside the lambda ends only the guarded body, which is how the branches below drop
  // events they don't act on.
  zelk::runGuarded(kLogicModule, L"a cue list command was not handled", [&] {
    Handles& h = *h_;
    const zelk::Attribute* changed = &attribute;
    if (changed == &h.showScopeButton) {
      // Acts on the press alone. The release would otherwise toggle the scope straight back.
      if (attribute.getValueAsLong() != 1) return;
      if (h.showScope.getValueAsLong() == 0) {
        h.showScope.setValue(std::int32_t{1});
        h.stripTouchMappingMode.setValue(std::wstring(L"CueList"));
        return;
      }
      h.showScope.setValue(std::int32_t{0});
      h.stripTouchMappingMode.setValue(std::wstring(L"CueListNoScope"));
      // Hiding the scope also clears the attributes whose name contains "SnapScope"; the others
      // under the same parameter keep their values.
      for (std::size_t i = 0; i < h.scopeGroups.getCount(); ++i) {
        zelk::Attribute& group = h.scopeGroups.getAt(i);
        if (group.getName().find("SnapScope") != std::string::npos) group.setValue(std::int32_t{0});
      }
    } else if (changed == &h.calculateMappingMode) {
      if (attribute.getValueAsLong() != 1) return;
      h.tactronixMappingMode.setValue(
          std::wstring(h.startFilterMode.getValueAsLong() == 1 ? L"RecallAndUpdateTactronix" : L"CueListTactronix"));
      // Takes the request back to 0 so it can be raised again. Should this write report back here,
      // the check for 1 above stops it.
      h.calculateMappingMode.setValue(std::int32_t{0});
    } else if (changed == &h.reorderButton) {
      // Needs stored cues, a pressed key and the time code on show; otherwise no confirmation is
      // started.
      if (h.storedCues.getValueAsLong() == 0 || attribute.getValueAsLong() == 0 || h.showTimeCode.getValueAsLong() == 0)
        return;
      h.reorderByTimecode.setValue(std::int32_t{1});
      pulseKey(h.confirmReorderButton);
    } else if (changed == &h.resetScope) {
      if (attribute.getValueAsLong() == 1 && h.showScope.getValueAsLong() == 1) h.resetScope.setValue(std::int32_t{0});
    } else if (changed == &h.updateString) {
      // "SetUpdateName" serves as a request that is overwritten by its own answer. The question
      // text differs from it, so a repeated event for this attribute ends here.
      if (attribute.getValueAsString() != L"SetUpdateName") return;
      h.updateString.setValue(updateQuestion(h.selectedCueName.getValueAsString()));
    } else if (changed == &h.confirmedAction) {
      const std::wstring& action = attribute.getValueAsString();
      if (action == L"ConfirmReorderByTimecode") {
        reorderByTimecode();
        // reorderByTimecode does not publish by itself, unlike renumber, so the arrays are sent
        // here once the table has its new order.
        arrays_.publish(CueListStatusArrays::kAll);
        h.reorderByTimecode.setValue(std::int32_t{0});
      } else if (action == L"DiscardReorderByTimecode") {
        h.reorderByTimecode.setValue(std::int32_t{0});
      } else if (action == L"ConfirmRenumberCue") {
        renumber();
        h.renumberCueList.setValue(std::int32_t{0});
      } else if (action == L"DiscardRenumberCue") {
        h.renumberCueList.setValue(std::int32_t{0});
      }
    } else if (changed == &h.renumberButton) {
      if (cues_.empty() || attribute.getValueAsLong() == 0) return;
      h.renumberCueList.setValue(std::int32_t{1});
      pulseKey(h.confirmRenumberButton);
    }
  });
}

// Sorts the cue table by timecode key and keeps the last recalled cue pointing at the same cue. It
// also works without handles, in which case that tracking is skipped.
void LogicImpl::reorderByTimecode() {
  std::vector<std::uint32_t> keys;
  keys.reserve(cues_.size());
  for (const auto& cue : cues_)
    keys.push_back(cue->timecodeKey());
  const std::vector<std::size_t> order = exchangeSortOrder(keys);
  // Without handles, -1 stands in, which matches no position in the loop below.
  const std::int32_t recalled = h_ != nullptr ? h_->lastRecalledCue.getValueAsLong() : -1;
  CueTable sorted;
  sorted.reserve(cues_.size());
  std::int32_t recalledNow = recalled;
  for (std::size_t i = 0; i < order.size(); ++i) {
    // Follows the recalled cue to its new place. With order {1, 2, 0} and cue 0 recalled, the
    // match comes at i = 2, so the stored position becomes 2.
    if (static_cast<std::int32_t>(order[i]) == recalled) recalledNow = static_cast<std::int32_t>(i);
    // Moves each entry out of cues_, so the old table must not be read again until the sorted one
    // replaces it. This is safe for each entry because order holds every position exactly once.
    sorted.push_back(std::move(cues_[order[i]]));
  }
  cues_ = std::move(sorted);
  for (std::size_t i = 0; i < order.size(); ++i) {
    // Touches only cues that moved, which relies on each cue's index having matched its position
    // before the sort.
    if (order[i] != i) cues_[i]->setIndex(static_cast<std::int32_t>(i));
  }
  if (h_ != nullptr && recalledNow != recalled) h_->lastRecalledCue.setValue(recalledNow);
  // Called last, when table, indexes and recalled position agree, and also when the sort moved
  // nothing.
  if (currentCueChanged_) currentCueChanged_();
}

// Numbers the cues from 1 in table order, replacing whatever numbers they had: three cues numbered
// 1, 1.5 and 7 become 1, 2 and 3. The order itself stays as it is.
void LogicImpl::renumber() {
  for (std::size_t i = 0; i < cues_.size(); ++i) {
    CueControlImpl& cue = *cues_[i];
    cue.setCueNumber(static_cast<double>(i + 1));
    // The index counts from 0 while the cue number counts from 1, so the first cue has index 0 and
    // number 1.
    if (cue.index() != static_cast<std::int32_t>(i)) cue.setIndex(static_cast<std::int32_t>(i));
  }
  arrays_.publish(CueListStatusArrays::kNumbers);
}

}  // namespace staticautomation
