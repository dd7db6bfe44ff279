// The patch page's actions: slot presses that connect or disconnect, the
// questions before a point is taken from another user and their answers,
// and the ganged strips patched one after the other or cleared together.

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <utility>

#include "ConfigPatch.h"
#include "ConfigPatchEntry.h"
#include "ConsolePatchSet.h"
#include "PageLabel.h"
#include "PatchPointTypesImpl.h"
#include "PatchPoolsImpl.h"
#include "PatchTrace.h"
#include "PortOrder.h"
#include "mixer/Mixer.h"
#include "selection/Selection.h"
#include "zelk/Exception.h"

namespace patch {

namespace patchactions {

// Opens with a full stop because both override questions append it straight to their sentence:
// "... is already used by X.  Are you sure ...".
constexpr const char* kAreYouSure = ".  Are you sure you want to override this connection?";

// The leading decimal number of a name (0 without one), as atol reads it.
long leadingNumber(const std::string& name) { return std::atol(name.c_str()); }

// The number a name reads as by a decimal extraction; none without digits.
std::optional<long> extractedNumber(const std::string& name) {
  // Unlike leadingNumber(), this tells "no number" from 0: "12 Bus" gives 12 and "Bus 12" gives
  // none. A number too large for a long also fails the extraction and gives none.
  std::istringstream in(name);
  long number = 0;
  if (!(in >> number)) return std::nullopt;
  return number;
}

// The pressed point as a question names it: its page label, blanks for "|".
std::string questionLabel(const PatchPoint& point) {
  std::wstring label = pageLabel(wideText(patchentry::labelOf(point)));
  std::replace(label.begin(), label.end(), L'|', L' ');
  return narrowText(label);
}

// Follows the pool point's "PatchPoint" attribute to the item it refers to. A missing attribute,
// or an item that is no patch point, gives null, so callers may compare the result with an address
// without testing it first.
PatchPoint* referredBy(PatchPoint& poolPoint) {
  const zelk::Attribute* reference = poolPoint.getAttributes().lookup("PatchPoint");
  return reference != nullptr ? dynamic_cast<PatchPoint*>(reference->getValueAsItemReference().getItem()) : nullptr;
}

// The first pool point of the pool (entries and their points in order) for
// which found holds, with its entry's name.
template <class Found>
std::pair<PatchPoint*, std::string> firstPoolPoint(PatchPoolsImpl& pools, const char* name, Found found) {
  // A pool that does not exist is treated like one without a match: null point and empty name.
  // insertSendOf() takes the point of the result, tielineEntryName() the name.
  PatchPoolImpl* pool = pools.pool(name);
  if (pool == nullptr) return {nullptr, {}};
  for (std::size_t i = 0; i < pool->entries().getCount(); ++i) {
    PatchPoolEntry& entry = pool->entries().getAt(i);
    // The walk belongs to this unique_ptr, so returning from the middle of the loop still frees
    // it.
    std::unique_ptr<zelk::DynamicCollectionIterator<PatchPoint>> walk(entry.patchPoints().iterator());
    for (; !walk->atEnd(); walk->next()) {
      if (found(*walk->current())) return {walk->current(), entry.getName()};
    }
  }
  return {nullptr, {}};
}

// The channel that forms the second half of a two-wide strip when a gang is patched; null when
// nothing is attached.
mixer::Channel* attachedChannel(mixer::Channel& channel) {
  const zelk::Attribute* next = channel.getAttributes().lookup("Next Attached Channel");
  return next != nullptr ? dynamic_cast<mixer::Channel*>(next->getValueAsItemReference().getItem()) : nullptr;
}

std::wstring textOf(const mixer::Channel& channel, const char* name) {
  const zelk::Attribute* attribute = channel.getAttributes().lookup(name);
  return attribute != nullptr ? attribute->getValueAsString() : std::wstring();
}

// A missing attribute reads as 0. A channel without "Width" therefore matches neither the one-wide
// nor the two-wide case in patchGangSequentially() and is passed over there.
std::int32_t longOf(const mixer::Channel& channel, const char* name) {
  const zelk::Attribute* attribute = channel.getAttributes().lookup(name);
  return attribute != nullptr ? attribute->getValueAsLong() : 0;
}

// A channel's number for sequential patching: inputs and numbered buses.
std::optional<long> sequenceNumber(const mixer::Channel& channel) {
  const std::wstring type = textOf(channel, "Type");
  // The blank before "Bus" matters: a bus named "3 Bus" counts as 3, while one named "Bus 3" is
  // left out of the sequence. An input whose name does not start with digits has no number either.
  if (type == L"Input" || (type == L"Bus" && channel.getName().find(" Bus") != std::string::npos))
    return extractedNumber(channel.getName());
  return std::nullopt;
}

}  // namespace patchactions

// The point another user holds, and who holds it, for one question.
class ConfigPatch::Exclusive {
 public:
  // Target looks for the source that feeds the wrapped point, Source for a target that the point
  // feeds, and OneToOneSource for the target of one given type that it feeds.
  enum class Kind { Target, Source, OneToOneSource };
  // typeName matters for OneToOneSource alone. When the wrapped point is not of the kind asked
  // for, or is free, user_ stays null and the readers have to allow for that.
  Exclusive(PatchPoint& wrapped, Kind kind, const std::string& typeName = {}) : wrapped_(wrapped), kind_(kind) {
    if (kind == Kind::Target) {
      if (auto* target = dynamic_cast<TargetPatchPoint*>(&wrapped)) user_ = target->source();
    } else if (auto* source = dynamic_cast<SourcePatchPoint*>(&wrapped)) {
      if (kind == Kind::Source) {
        // A source may feed several targets; the question names just the first one in the set's
        // own order.
        if (!source->targets().empty()) user_ = *source->targets().begin();
      } else {
        user_ = source->targetOfType(typeName);
      }
    }
  }
  PatchPoint* user() const { return user_; }
  PatchPoint& wrapped() const { return wrapped_; }
  // The first rule that fits decides: a one-to-one source shows the plain label, a point in a
  // tieline shows the tieline's name, and a "Utility" user or no user shows the plain label.
  // Otherwise the type name follows the label, so label "3" and type "Bus Out" read "3 Bus Out".
  std::string userText(const std::string& label, const std::string& tieline, const std::string& userType) const {
    if (kind_ == Kind::OneToOneSource) return label;
    if (!tieline.empty()) return tieline;
    if (userType.find("Utility") != std::string::npos || user_ == nullptr) return label;
    return label + " " + user_->typeName();
  }

 private:
  PatchPoint& wrapped_;
  Kind kind_;
  PatchPoint* user_ = nullptr;
};

// slots_ holds the points that listPoint() put on buttons. A slot outside the present list, or a
// press without an entry being edited, is ignored.
void ConfigPatch::slotPressed(std::int32_t slot) {
  const auto listed = slots_.find(slot);
  if (listed == slots_.end() || current_ == nullptr) return;
  PatchPoint* point = listed->second;
  // The right half of a stereo bus is the hidden partner of the slot.
  const std::string& name = point->getName();
  if (name.find(" Bus") != std::string::npos && product_ != "Ke1") {
    // The number in the bus name counts from 1 and busWidths_ from 0: "3 Bus" reads busWidths_[2].
    // The range test keeps out the 0 of a name without a number as well as numbers past the end.
    const long n = patchactions::leadingNumber(name);
    if (n >= 1 && static_cast<std::size_t>(n) <= busWidths_.size() &&
        busWidths_[static_cast<std::size_t>(n - 1)] == 2 && stereoBusRightSide()) {
      // refresh() fills partnerSlots_. If the slot has no hidden partner, the listed point itself
      // is used.
      if (const auto partner = partnerSlots_.find(slot); partner != partnerSlots_.end()) point = partner->second;
    }
  }
  // A press on a point that is already connected does not raise the gang question; it goes on to
  // patchSlot() for this strip alone.
  if (isGangedRange() && !current_->isConnectedTo(*point)) {
    ask("Do you want to sequentially patch the selected range of ganged strips?", point, point);
    return;
  }
  patchSlot(*point, slot);
}

// Patches at once when the pressed point is free, or asks when someone else holds it. Direction 1
// means that the edited point is the source and the pressed points are targets. The pressed point
// is checked before its group members, and the first conflict found asks one question and returns,
// which leaves the toggle to confirmedAction().
void ConfigPatch::patchSlot(PatchPoint& pressed, std::int32_t slot) {
  const std::string entryType = current_->entryTypeName();
  if (direction_->getValueAsLong() == 1) {
    const zelk::LongArray selected = selectedPatches_->getValueAsLongArray();
    const bool used = isUsedElsewhere(pressed);
    // A send whose slot is among the selected ones is already connected to this entry. Leaving it
    // out here lets a second press disconnect it without a question.
    const bool unusedInsert =
        isInsertSend(pressed) && std::find(selected.begin(), selected.end(), slot) == selected.end();
    if (used) {
      const Exclusive held(pressed, Exclusive::Kind::Target);
      askOverride(held, pressed);
      // Has to follow askOverride(), because ask() resets toRelease_ to null. Set before the call,
      // the source to release would be lost.
      toRelease_ = held.user();
      return;
    }
    if (unusedInsert) {
      askInsertOverride(pressed, pressed);
      return;
    }
    if (pressed.hasGroupMembers(entryType)) {
      // Connecting the pressed point takes its group along, so a member held by another user needs
      // the same question. The question still names the pressed point, while the held member
      // becomes the point to free.
      for (PatchPoint* member : pressed.groupMembers()) {
        if (member == nullptr) continue;
        if (isUsedElsewhere(*member)) {
          const Exclusive held(*member, Exclusive::Kind::Target);
          askOverride(held, pressed);
          toRelease_ = held.user();
          return;
        }
        if (isInsertSend(*member)) {
          askInsertOverride(*member, pressed);
          return;
        }
      }
    }
  } else {
    // Here the pressed points are sources. The pressed one is tried first, then its group, and the
    // first one in use supplies the user named in the question.
    PatchPoint* user = isUsedSource(pressed) ? &pressed : nullptr;
    if (user == nullptr && pressed.hasGroupMembers(entryType)) {
      for (PatchPoint* member : pressed.groupMembers()) {
        if (member != nullptr && isUsedSource(*member)) {
          user = member;
          break;
        }
      }
    }
    if (user != nullptr) {
      // A one-to-one target competes only with targets of its own type, so the user is looked up
      // by the entry's type instead of taking any target of the source.
      const bool oneToOne = dynamic_cast<One2OneTargetPatchPoint*>(&current_->point()) != nullptr;
      askOverride(Exclusive(*user, oneToOne ? Exclusive::Kind::OneToOneSource : Exclusive::Kind::Source, entryType),
                  pressed);
      auto* source = dynamic_cast<SourcePatchPoint*>(&pressed);
      // ask() has just set toFree_ to the held source, so the source itself, not its user, is what
      // confirmedAction() will switch inserts off for.
      if (source != nullptr && source->isInsertReturnExclusive()) toRelease_ = toFree_;
      return;
    }
  }
  // Reached when no question was needed. The marks are rebuilt here because the toggle may have
  // made or undone a connection.
  current_->toggle(pressed);
  updateSelectedPatches();
  updateUsedPatches();
}

// Differs from isUsedTarget() in that a connection to the entry's group counts as the entry's own.
// A target without a source is free, and a failed lookup counts as not used, so no question is
// raised.
bool ConfigPatch::isUsedElsewhere(PatchPoint& target) const {
  auto* asTarget = dynamic_cast<TargetPatchPoint*>(&target);
  if (asTarget == nullptr || asTarget->source() == nullptr) return false;
  try {
    return !current_->isConnectedToOrGroup(target, current_->entryTypeName());
  } catch (const zelk::NotFoundException&) {
    return false;
  }
}

// The held point and the pressed one differ when a group member is in the way: the held one is
// passed on as the point to free, the pressed one as the point to patch afterwards.
void ConfigPatch::askOverride(const Exclusive& held, PatchPoint& pressed) {
  PatchPoint* user = held.user();
  std::string userLabel;
  std::string userType;
  if (user != nullptr) {
    auto* impl = dynamic_cast<PatchPointImpl*>(user);
    userLabel = impl != nullptr ? impl->displayLabel() : user->getName();
    userType = consolePatches_.typeLabel(user->typeName());
  }
  const std::string tieline = tielineEntryName(held.wrapped());
  ask(patchactions::questionLabel(pressed) + " is already used by " + held.userText(userLabel, tieline, userType) +
          patchactions::kAreYouSure,
      &held.wrapped(), &pressed);
}

// The text names the pressed point even when the insert send is one of its group members; that
// member is handed over in used, and its pool entry is looked up after a yes.
void ConfigPatch::askInsertOverride(PatchPoint& used, PatchPoint& pressed) {
  ask(patchactions::questionLabel(pressed) + " is already used by an unused insert" + patchactions::kAreYouSure, &used,
      &pressed);
}

// Changes no connection; it stores what confirmedAction() needs and raises the request. Two null
// points stand for the question about clearing the ganged strips.
void ConfigPatch::ask(const std::string& message, PatchPoint* toFree, PatchPoint* toPatch) {
  confirmationMessage_->setValue(wideText(message));
  confirmationRequest_->setValue(std::wstring(L"Patch Override"));
  // Each question carries its own points: what an earlier one would have
  // released goes with it.
  questionOpen_ = true;
  toFree_ = toFree;
  toPatch_ = toPatch;
  toRelease_ = nullptr;
}

// Clears the edited point at once unless higher-numbered strips are ganged with it. In that case
// it only asks, and the two null points lead confirmedAction() to the same clearing steps.
void ConfigPatch::unpatch() {
  if (current_ == nullptr) return;
  if (isGangedRange()) {
    ask("Are you sure you want to clear all patching from ganged strips?", nullptr, nullptr);
    return;
  }
  disconnectAll();
  clearGang();
  updateSelectedPatches();
  updateUsedPatches();
}

// Disconnects the edited point and its group. Other strips of a gang are left to clearGang().
void ConfigPatch::disconnectAll() {
  if (current_ == nullptr) return;
  current_->point().disconnect();
  for (PatchPoint* member : current_->point().groupMembers()) {
    if (member != nullptr) member->disconnect();
  }
}

// Carries out the action held back by ask(). Any text other than the two accepted answers leaves
// the question open with its points.
void ConfigPatch::confirmedAction() {
  const std::wstring answer = confirmedAction_->getValueAsString();
  if (answer != L"Override Patch" && answer != L"Override Input Patch") return;
  // Only the question asked for the entries that still stand is answered,
  // and only once.
  if (!questionOpen_ || current_ == nullptr) return;
  questionOpen_ = false;
  // The points are taken out of the members before anything is disconnected, so a repeated answer
  // finds nothing left to act on.
  PatchPoint* toFree = std::exchange(toFree_, nullptr);
  PatchPoint* toPatch = std::exchange(toPatch_, nullptr);
  PatchPoint* toRelease = std::exchange(toRelease_, nullptr);
  const std::string entryType = current_->entryTypeName();
  // One point is enough to mark a patch question. Both null means the clearing question from
  // unpatch().
  if (toFree != nullptr || toPatch != nullptr) {
    if (toRelease != nullptr) {
      // This finds the insert by what its return still refers to, so it has to run before the
      // toggle below changes connections.
      switchOffInsertThrough(*toRelease);
      if (toRelease->hasGroupMembers(entryType)) {
        for (PatchPoint* member : toRelease->groupMembers()) {
          if (member != nullptr) switchOffInsertThrough(*member);
        }
      }
    }
    if (toFree != nullptr) {
      // A point that no "Insert Pool" send refers to yields null, and then nothing is disconnected
      // here.
      if (PatchPoint* send = insertSendOf(*toFree)) send->disconnect();
    }
    // toggle() gives true only when it made a connection. If the press undid one, the rest of the
    // gang is left as it is.
    if (toPatch != nullptr && current_ != nullptr && current_->toggle(*toPatch)) patchGangSequentially(*toPatch);
  } else {
    disconnectAll();
    clearGang();
  }
  updateSelectedPatches();
  updateUsedPatches();
  confirmationMessage_->setValue(std::wstring());
}

// Searches the channels for an insert whose return refers to the source, sets that insert's
// configuration to 0 and stops at the first match. Channels without an insert, or without the
// needed attributes, are passed over.
void ConfigPatch::switchOffInsertThrough(PatchPoint& source) {
  const zelk::GenericItem* sourceItem = &static_cast<const zelk::GenericItem&>(source);
  for (std::size_t i = 0; i < channels_.getCount(); ++i) {
    mixer::Function* insert = channels_.getAt(i).functions().lookup("Insert");
    if (insert == nullptr) continue;
    mixer::Parameter* returned = insert->parameters().lookup("Insert Return");
    mixer::Parameter* send = insert->parameters().lookup("Insert Send");
    const zelk::Attribute* value = returned != nullptr ? returned->getAttributes().lookup("Value") : nullptr;
    const zelk::Attribute* audio = send != nullptr ? send->getAttributes().lookup("AudioValue") : nullptr;
    if (value == nullptr || audio == nullptr || value->getValueAsItemReference().getItem() != sourceItem) continue;
    const zelk::Attribute* sourceAudio = source.audioValueAttribute();
    // The matching return is not enough: the source must be bound and its audio value must equal
    // the one on the insert's send. Otherwise the search goes on with the next channel.
    if (!source.isBound() || sourceAudio == nullptr || sourceAudio->getValueAsLong() != audio->getValueAsLong())
      continue;
    insert->parameters().find("Config").getAttributes().find("CurrentExtended").setValue(std::int32_t{0});
    return;
  }
}

// Gives the pool point that refers to the given point, not the point itself, so the caller's
// disconnect() acts on the pool's side. The name must hold "Send", which keeps other points of the
// pool out.
PatchPoint* ConfigPatch::insertSendOf(PatchPoint& point) {
  return patchactions::firstPoolPoint(pools_, "Insert Pool",
                                      [&point](PatchPoint& poolPoint) {
                                        return poolPoint.getName().find("Send") != std::string::npos &&
                                               patchactions::referredBy(poolPoint) == &point;
                                      })
      .first;
}

// Empty when no tieline refers to the point; userText() then falls back to the user's label.
std::string ConfigPatch::tielineEntryName(PatchPoint& point) {
  return patchactions::firstPoolPoint(
             pools_, "Tielines",
             [&point](PatchPoint& poolPoint) { return patchactions::referredBy(poolPoint) == &point; })
      .second;
}

selection::Selection* ConfigPatch::gang() { return selection::findSelection(host_); }

// True guarantees that both gang() and selectedChannel_ are set. The methods below use them
// without a further test, so this check has to come first.
bool ConfigPatch::gangApplies() {
  selection::Selection* queries = gang();
  return queries != nullptr && selectedChannel_ != nullptr && queries->activeMode() == L"Gang" &&
         queries->isSelected(L"Gang", *selectedChannel_);
}

// Asks whether the gang reaches beyond the selected strip, since patching and clearing go upwards
// from it. With strip 5 selected, a gang of 3, 5 and 8 gives true, one of 3 and 5 gives false.
bool ConfigPatch::isGangedRange() {
  const std::wstring mode = currentMode();
  if (mode != L"Input1" && mode != L"Input2" && mode != L"Direct Out" && mode != L"Bus Out") return false;
  if (!gangApplies()) return false;
  const long selected = patchactions::leadingNumber(selectedChannel_->getName());
  for (mixer::Channel* channel : gang()->selectedItems(L"Gang")) {
    if (channel != nullptr && patchactions::leadingNumber(channel->getName()) > selected) return true;
  }
  return false;
}

// Clears the ganged strips numbered above the selected one, with their attached channels. With 4
// selected and 2, 4 and 6 ganged, only 6 is cleared; the selected strip's own point is the task of
// disconnectAll().
void ConfigPatch::clearGang() {
  if (!gangApplies()) return;
  PatchPoints& points = patchPointsOf(types_, narrowText(currentMode()));
  const long selected = patchactions::leadingNumber(selectedChannel_->getName());
  for (mixer::Channel* channel : gang()->selectedItems(L"Gang")) {
    if (channel == nullptr || patchactions::leadingNumber(channel->getName()) <= selected) continue;
    selectChannelPoints(*channel, points)->disconnect();
    if (mixer::Channel* attached = patchactions::attachedChannel(*channel))
      points.get(attached->getName()).disconnect();
  }
}

// Hands out points to the ganged strips in ascending number, starting with the pressed point at
// the selected strip. next holds the point for the coming strip and becomes null when the
// candidates run out, which ends the loop and leaves the remaining strips untouched.
void ConfigPatch::patchGangSequentially(PatchPoint& first) {
  if (!gangApplies()) return;
  std::map<long, mixer::Channel*> ordered;
  for (mixer::Channel* channel : gang()->selectedItems(L"Gang")) {
    if (channel == nullptr) continue;
    // The map puts the strips in number order whatever order the selection lists them in. Of two
    // channels with the same number the later one replaces the earlier.
    if (const std::optional<long> number = patchactions::sequenceNumber(*channel)) ordered[*number] = channel;
  }
  const long base = patchactions::sequenceNumber(*selectedChannel_).value_or(0);
  const std::string mode = narrowText(currentMode());
  const std::string shown = current_ != nullptr ? current_->shownType() : std::string();
  PatchPoints& points = patchPointsOf(types_, mode);
  PatchPoint* next = &first;
  for (const auto& [number, channel] : ordered) {
    if (next == nullptr) break;
    // The selected strip itself is kept and takes the pressed point again, so that the count
    // starts there. With 3 selected and 1, 3 and 4 ganged, 1 is skipped, 3 gets the pressed point
    // and 4 the next candidate.
    if (number < base) continue;
    const std::int32_t width = patchactions::longOf(*channel, "Width");
    const bool inputs = mode == "Input1" || mode == "Input2" || mode == "Direct Out";
    const bool bus = mode == "Bus Out" && patchactions::textOf(*channel, "Type") == L"Bus";
    if (!inputs && !bus) continue;
    if (width == 1) {
      PatchPoint* point = selectChannelPoints(*channel, points);
      point->connect(patchentry::referenceOf(*next));
      // A one-wide bus takes two points of this type in a row. With candidates A, B, C and D the
      // first bus is connected to A and B, the next one to C and D.
      if (bus && shown == "Reverix Input") {
        PatchPoint* second = nextCandidate(*next, first);
        next = second;
        if (second != nullptr) {
          point->connect(patchentry::referenceOf(*second));
          next = nextCandidate(*second, first);
        }
      } else {
        next = nextCandidate(*next, first);
      }
    } else if (width == 2) {
      // A two-wide strip uses one point for itself and the following one for its attached channel:
      // from P1 it takes P1 and P2, and the next strip starts at P3. Without an attached channel
      // only P1 is used up.
      mixer::Channel* attached = patchactions::attachedChannel(*channel);
      PatchPoint* point = selectChannelPoints(*channel, points);
      point->connect(patchentry::referenceOf(*next));
      PatchPoint* left = nextCandidate(*next, first);
      next = left;
      if (attached != nullptr) {
        PatchPoint* right = selectChannelPoints(*attached, points);
        if (left != nullptr) {
          right->connect(patchentry::referenceOf(*left));
          next = nextCandidate(*left, first);
        }
      }
    }
  }
}

// Finds the next usable point after the given one in port order, not in page or slot order, so a
// gang can run past the shown submenu. Null means that the end was reached or that the given point
// is not in the list.
PatchPoint* ConfigPatch::nextCandidate(PatchPoint& after, PatchPoint& first) {
  if (current_ == nullptr) return nullptr;
  try {
    const std::map<std::string, PatchPoint*, PortNameLess> ordered =
        sortedPoints(listablePoints(patchPointsOf(types_, current_->shownType())));
    auto at =
        std::find_if(ordered.begin(), ordered.end(), [&after](const auto& each) { return each.second == &after; });
    if (at == ordered.end()) return nullptr;
    for (++at; at != ordered.end(); ++at) {
      // Candidates are compared with the pressed point, not with the previous one, so a long run
      // cannot drift step by step into another kind of port.
      if (isCompatible(*at->second, first)) return at->second;
    }
  } catch (const zelk::NotFoundException&) {
  }
  return nullptr;
}

// Decides whether a candidate continues the run begun at first. Names need at least four parts,
// with the first three equal: "IP:LOC:MIC:1" and "IP:LOC:MIC:7" match, "IP:LOC:LINE:1" does not.
// Two names that both hold "RVX" match without that.
bool ConfigPatch::isCompatible(PatchPoint& candidate, PatchPoint& first) {
  if (candidate.isHidden() || !candidate.isEnabled()) return false;
  const std::string& name = candidate.getName();
  const std::string& firstName = first.getName();
  const bool fallback = name.find("RVX") != std::string::npos && firstName.find("RVX") != std::string::npos;
  const std::vector<std::string> parts = splitAtColon(name);
  const std::vector<std::string> firstParts = splitAtColon(firstName);
  // The size tests have to stand before std::equal, which reads three parts of each name.
  if (parts.size() < 4 || firstParts.size() < 4 || !std::equal(parts.begin(), parts.begin() + 3, firstParts.begin()))
    return fallback;
  // Equal first parts settle it unless the third holds "PLK"; for those ports the labels have to
  // agree on the connector kind too.
  if (firstParts[2].find("PLK") == std::string::npos) return true;
  const std::string label = patchentry::labelOf(candidate);
  const std::string firstLabel = patchentry::labelOf(first);
  auto both = [&label, &firstLabel](const char* text) {
    return label.find(text) != std::string::npos && firstLabel.find(text) != std::string::npos;
  };
  if (both("LINE|") || both("LINE/AES|")) return true;
  // "AES|" is also found inside "LINE/AES|", so a plain AES label would otherwise match a combined
  // one. Both labels must be free of the combined text.
  if (both("AES|") && label.find("LINE/AES|") == std::string::npos && firstLabel.find("LINE/AES|") == std::string::npos)
    return true;
  if (both("PLK")) return true;
  return fallback;
}

}  // namespace patch
