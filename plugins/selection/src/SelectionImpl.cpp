/*
 * Turns changes of the strips' select keys into calls on the active mode's mediator, and the
 * mediator's answers into lamp values and sink calls. start pairs the keys with channels and
 * listens to them; a change then runs from attributeChanged through keyChanged and heldKeyStep to
 * a press, a hold or a range. Presses and ranges end in selectChain or deselectChain, which take
 * the linked channels along. The selection itself lives in the mediator, and the lamps are redrawn
 * from it. Mediators may call back in here, so the code copies sets and names or looks
 * registrations up again around such calls.
 */
#include "SelectionImpl.h"

#include <algorithm>
#include <limits>

#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/HandlerGuard.h"
#include "zelk/ItemReference.h"
#include "zelk/Plugins.h"

namespace selection {

namespace selectionservice {

constexpr wchar_t kModule[] = L"Selection";

void trace(const std::wstring& text) { plat::debugOutput(std::wstring(kModule) + L": " + text + L"\n"); }

std::int32_t longOf(const zelk::Attribute& attribute) { return attribute.getValueAsLong(); }

// Without a "Type" attribute the result is empty, so two such channels count as being of the same
// type.
std::wstring typeOf(const mixer::Channel& channel) {
  const zelk::Attribute* type = channel.getAttributes().lookup("Type");
  return type != nullptr ? type->getValueAsString() : std::wstring();
}

// The attribute's type is checked before it is read as a reference, and an item that is not a
// channel gives null through the cast, so callers have just null to test for.
mixer::Channel* referenced(const mixer::Channel& channel, const char* attribute) {
  const zelk::Attribute* reference = channel.getAttributes().lookup(attribute);
  if (reference == nullptr || reference->getType() != zelk::kTypeItemReference) return nullptr;
  return dynamic_cast<mixer::Channel*>(reference->getValueAsItemReference().getItem());
}

}  // namespace selectionservice

SelectionImpl::~SelectionImpl() { stop(); }

bool SelectionImpl::start(zelk::Plugins& host) {
  owner_.adopt();
  physicaldesk::PhysicalDesk* physical = physicaldesk::findPhysicalDesk(host);
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
  mixer::Mixer* mixer = mixer::findMixer(host);
  status::Status* status = status::findStatus(host);
  if (physical == nullptr || desk == nullptr || mixer == nullptr || status == nullptr) {
    selectionservice::trace(L"the virtual desk, the physical desk, the mixer or the status is not loaded");
    return false;
  }
  physicalDesk_ = physical;
  // A desk and channels that are already set are kept; just the empty ones are filled from the
  // host.
  if (virtualDesk_ == nullptr) virtualDesk_ = desk;
  if (channels_ == nullptr) channels_ = &mixer->channels();

  selectionActive_ = host.getAttribute(kActivePath);
  if (selectionActive_ == nullptr) {
    selectionservice::trace(plat::fromUtf8(std::string("\"") + kActivePath + "\" is missing"));
    return false;
  }

  virtualdesk::Strips& strips = virtualDesk_->strips();
  // Strip i is paired with channel i here, while entryOf, pressSelect and rangeStep find strips
  // and channels by name. The two ways agree as long as both collections carry the same names in
  // the same order. The shorter one sets the limit: 96 strips and 72 channels give 72 pairs.
  const std::size_t count = std::min(strips.getCount(), channels_->getCount());
  for (std::size_t i = 0; i < count; ++i) {
    virtualdesk::Strip& strip = strips.getAt(i);
    zelk::Attribute* key = selectKeyOf(strip);
    virtualdesk::Led* led = strip.leds().lookup("Select");
    zelk::Attribute* ledValue = led != nullptr ? led->getAttributes().lookup("Value") : nullptr;
    // A strip lacking the key or its lamp gets no entry and its key is not listened to. A key
    // already entered is skipped, so that it has one sink registration for the one removal in
    // stop.
    if (key == nullptr || ledValue == nullptr || keys_.contains(key)) continue;
    keys_.emplace(key, SelectEntry{&channels_->getAt(i), ledValue});
    key->addEventSink(this);
  }
  return true;
}

// Undoes the listening that start set up; a second call finds no keys left and changes nothing.
// held_ points at an entry of keys_ and so must not outlive the clearing.
void SelectionImpl::stop() {
  for (auto& [key, entry] : keys_)
    key->removeEventSink(this);
  keys_.clear();
  held_ = nullptr;
  heldCount_ = 0;
}

// ---- the service's interface

void SelectionImpl::registerMediator(const std::wstring& mode, SelectionMediator& mediator, bool sameTypeOnly) {
  mediators_.emplace(mode, Registration{&mediator, sameTypeOnly});
}

void SelectionImpl::unregisterMediator(const std::wstring& mode, SelectionMediator& mediator) {
  const auto found = mediators_.find(mode);
  if (found == mediators_.end() || found->second.mediator != &mediator) return;
  if (!active_.empty() && active_ == mode) deactivate();
  // Erased by name rather than through found, because deactivate can call the mediator's cancel,
  // which may register or withdraw modes and so leave the iterator invalid.
  mediators_.erase(mode);
}

bool SelectionImpl::isRegistered(const std::wstring& mode) const { return mediators_.contains(mode); }

const SelectionImpl::Registration* SelectionImpl::registration(const std::wstring& mode) const {
  const auto found = mediators_.find(mode);
  return found != mediators_.end() ? &found->second : nullptr;
}

SelectionMediator* SelectionImpl::activeMediator() const {
  if (active_.empty()) return nullptr;
  const Registration* found = registration(active_);
  return found != nullptr ? found->mediator : nullptr;
}

void SelectionImpl::activate(const std::wstring& mode, bool exclusive) {
  owner_.check("Selection::activate");
  const Registration* coming = registration(mode);
  // Refused before anything is changed, so the mode active until now keeps running with its own
  // exclusive flag.
  if (coming == nullptr) {
    selectionservice::trace(L"the mode \"" + mode + L"\" has no mediator and is not activated");
    return;
  }
  exclusive_ = exclusive;
  // active_ still names the old mode during this call, so a mediator that asks for activeMode gets
  // its own name, not the coming one.
  if (SelectionMediator* leaving = activeMediator()) leaving->modeSwitched(mode);
  // The mediator told may have withdrawn the coming mode.
  coming = registration(mode);
  if (coming == nullptr) return;
  showSelection(coming->mediator->selectedItems());
  if (mode != active_) active_ = mode;
  // Set after active_, so whoever listens to the status value already finds the new mode's name.
  // When one mode follows another the value is already 1 and is not set again.
  if (selectionActive_ != nullptr && selectionservice::longOf(*selectionActive_) != 1)
    selectionActive_->setValue(std::int32_t{1});
}

void SelectionImpl::refreshLeds() {
  if (SelectionMediator* mediator = activeMediator()) showSelection(mediator->selectedItems());
}

mixer::Channel* SelectionImpl::nextAttachedChannel(mixer::Channel& channel) const {
  return selectionservice::referenced(channel, "Next Attached Channel");
}

mixer::Channel* SelectionImpl::lastAttachedChannel(mixer::Channel& channel) const {
  return selectionservice::referenced(channel, "Last Attached Channel");
}

void SelectionImpl::reactivate() {
  if (active_.empty()) return;
  allLedsOff();
  // A copy, because activate takes the name by reference and the mediator's modeSwitched may call
  // deactivate, which empties active_.
  const std::wstring mode = active_;
  activate(mode, exclusive_);
}

void SelectionImpl::deactivate(const std::wstring& mode) {
  if (!active_.empty() && mode == active_) deactivate();
}

// active_ is cleared last, since activeMediator needs the name to find whose cancel to call. The
// value goes to 0 before cancel, so a cancel that calls deactivate again finds 0 and is not called
// a second time. Sinks are not told of a mode being left.
void SelectionImpl::deactivate() {
  allLedsOff();
  if (selectionActive_ != nullptr && selectionservice::longOf(*selectionActive_) != 0) {
    selectionActive_->setValue(std::int32_t{0});
    if (SelectionMediator* mediator = activeMediator()) mediator->cancel();
  }
  active_.clear();
}

void SelectionImpl::pressSelect(mixer::Channel& channel) {
  if (virtualDesk_ == nullptr) return;
  virtualdesk::Strip* strip = virtualDesk_->strips().lookup(channel.getName());
  zelk::Attribute* key = strip != nullptr ? selectKeyOf(*strip) : nullptr;
  if (key == nullptr) return;
  // With no held key remembered, this call cannot be taken for the second key of a range.
  held_ = nullptr;
  heldCount_ = 0;
  keyChanged(*key);
}

const SelectedChannels& SelectionImpl::selectedItems(const std::wstring& mode) const {
  // Static because a reference is returned. For a registered mode the reference is to the
  // mediator's own live set, so a caller that selects or deselects while walking it needs a copy,
  // as holdStep and rangeStep make.
  static const SelectedChannels none;
  const Registration* found = registration(mode);
  return found != nullptr ? found->mediator->selectedItems() : none;
}

bool SelectionImpl::isSelected(const std::wstring& mode, mixer::Channel& channel) const {
  return selectedItems(mode).contains(&channel);
}

void SelectionImpl::addSelectionEventSink(const std::wstring& mode, SelectionEventSink& sink) {
  auto& list = sinks_[mode];
  if (!list) list = std::make_unique<zelk::detail::ListenerList<SelectionEventSink>>();
  if (!list->contains(&sink)) list->add(&sink);
}

void SelectionImpl::removeSelectionEventSink(const std::wstring& mode, SelectionEventSink& sink) {
  const auto found = sinks_.find(mode);
  // The list stays in the map even when it becomes empty, so a sink that removes itself while
  // tellSinks is running does not destroy the list being walked.
  if (found != sinks_.end()) found->second->remove(&sink);
}

// ---- the select keys

void SelectionImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  owner_.check("Selection key");
  zelk::runGuarded(selectionservice::kModule, L"a select key was not handled", [&] { keyChanged(attribute); });
}

void SelectionImpl::keyChanged(zelk::Attribute& key) {
  if (active_.empty()) return;
  SelectionMediator* mediator = activeMediator();
  if (mediator == nullptr) return;
  const std::int32_t value = selectionservice::longOf(key);
  // Asked before any bookkeeping: a value the mode refuses changes neither the held key nor the
  // count of keys down.
  if (!mediator->acceptsKeyState(value)) return;
  const auto found = keys_.find(&key);
  if (found == keys_.end()) return;
  SelectEntry& entry = found->second;
  // Has to run before the press and hold steps, as holdStep relies on the held_ set here. True
  // means the press was used up by a range.
  if (heldKeyStep(value, entry, *mediator)) return;
  if (value == 1) {
    pressStep(entry, *mediator);
  } else if (value == 2) {
    holdStep(entry, *mediator);
  }
}

// Tracks which key went down first and how many are down. Key A down gives held_ A and count 1,
// and A is handled as a normal press. Key B down gives count 2; if the mediator allows the range,
// A to B is handled and true returned, otherwise B is a normal press and A stays held. B up gives
// count 1, A up gives 0 and allReleased.
bool SelectionImpl::heldKeyStep(std::int32_t value, SelectEntry& entry, SelectionMediator& mediator) {
  if (value == 1) {
    ++heldCount_;
    if (held_ == nullptr) {
      held_ = &entry;
      return false;
    }
    if (held_ != &entry && mediator.allowRange(*entry.channel, *held_->channel)) {
      SelectEntry& held = *held_;
      // Forgotten before the range is handled, so A's later hold events do not clear the range
      // just made, and the next key to go down starts as a new held key.
      held_ = nullptr;
      rangeStep(entry, held, mediator);
      return true;
    }
    return false;
  }
  if (value == 0 || value == -1) {
    // Any key going up ends the hold, even when it is not the held one; hold events of a key still
    // down are then ignored by holdStep.
    held_ = nullptr;
    --heldCount_;
    if (heldCount_ == 0) mediator.allReleased();
  }
  return false;
}

// Decides by the mediator's set, not by the lamp, whether the press selects or deselects. In
// exclusive mode the old selection goes first; otherwise the chain is added or removed, with
// sameTypeOnly clearing a selection of another type before adding.
void SelectionImpl::pressStep(SelectEntry& entry, SelectionMediator& mediator) {
  mixer::Channel& channel = *entry.channel;
  const Registration* registered = registration(active_);
  const bool sameTypeOnly = registered != nullptr && registered->sameTypeOnly;
  if (!mediator.selectedItems().contains(&channel)) {
    if (exclusive_) {
      mediator.clear(firstChannel());
      allLedsOff();
    } else if (sameTypeOnly) {
      const SelectedChannels& selected = mediator.selectedItems();
      // Just the first selected channel is compared. An empty selection gives an empty type, so
      // the first press of a channel that has a type also calls clear, on a set that is already
      // empty.
      const std::wstring type = selected.empty() ? std::wstring() : selectionservice::typeOf(**selected.begin());
      if (selectionservice::typeOf(channel) != type) {
        mediator.clear(firstChannel());
        allLedsOff();
      }
    }
    selectChain(entry, channel, mediator);
    return;
  }
  if (exclusive_) {
    // Counted before clear empties the set. With a linked pair selected, pressing either one
    // compares 2 with 2 and leaves nothing selected; with three channels selected the pair is
    // selected anew and the third dropped.
    const std::size_t before = mediator.selectedItems().size();
    mediator.clear(firstChannel());
    allLedsOff();
    if (before == chainOf(channel).size()) return;
    selectChain(entry, channel, mediator);
    return;
  }
  deselectChain(entry, channel, mediator);
}

// The pressed channel is asked first, and its refusal leaves the partners untouched. A partner
// that refuses is passed over while the others are still asked. The chain normally contains the
// channel itself, hence the test against asking it twice.
void SelectionImpl::selectChain(SelectEntry& entry, mixer::Channel& channel, SelectionMediator& mediator) {
  if (!mediator.select(channel)) return;
  markSelected(&entry, channel);
  for (mixer::Channel* partner : chainOf(channel)) {
    if (partner != &channel && mediator.select(*partner)) markSelected(entryOf(*partner), *partner);
  }
}

void SelectionImpl::deselectChain(SelectEntry& entry, mixer::Channel& channel, SelectionMediator& mediator) {
  if (!mediator.deselect(channel)) return;
  markDeselected(&entry, channel);
  for (mixer::Channel* partner : chainOf(channel)) {
    if (partner != &channel && mediator.deselect(*partner)) markDeselected(entryOf(*partner), *partner);
  }
}

void SelectionImpl::holdStep(SelectEntry& entry, SelectionMediator& mediator) {
  // Just the key remembered as held may clear the selection; after a range, or once another key
  // went up, held_ is null and the hold does nothing.
  if (held_ != &entry) return;
  // A copy: the sinks may change the mediator's set.
  const SelectedChannels selected = mediator.selectedItems();
  if (selected.empty()) return;
  for (mixer::Channel* channel : selected) {
    entry.led->setValue(std::int32_t{0});
    tellSinks([channel](SelectionEventSink& sink) { sink.deselected(*channel); });
  }
  // Comes after the sinks were told, so during their calls the mediator's set is not yet emptied
  // from here. The reactivation then redraws the lamps from whatever the mediator kept.
  mediator.clear(entry.channel);
  reactivate();
}

// Selects or deselects the strips between two keys as they lie side by side on the physical desk,
// not in mixer order. Two channels of different types do nothing, and the press is used up all the
// same.
void SelectionImpl::rangeStep(SelectEntry& pressed, SelectEntry& held, SelectionMediator& mediator) {
  const std::wstring type = selectionservice::typeOf(*pressed.channel);
  if (type != selectionservice::typeOf(*held.channel)) return;

  // The virtual strips with a select key in the order of the physical
  // strips showing them.
  std::vector<virtualdesk::Strip*> order;
  for (std::size_t b = 0; b < physicalDesk_->bays().getCount(); ++b) {
    physicaldesk::Strips& strips = physicalDesk_->bays().getAt(b).strips();
    for (std::size_t s = 0; s < strips.getCount(); ++s) {
      const zelk::Attribute* assigned = strips.getAt(s).getAttributes().lookup("AssignedVirtualStrip");
      if (assigned == nullptr || assigned->getType() != zelk::kTypeItemReference) continue;
      auto* strip = dynamic_cast<virtualdesk::Strip*>(assigned->getValueAsItemReference().getItem());
      if (strip != nullptr && strip->buttons().lookup("Select") != nullptr) order.push_back(strip);
    }
  }
  const auto positionOf = [&order](const std::string& name) {
    const auto found = std::find_if(order.begin(), order.end(),
                                    [&name](virtualdesk::Strip* strip) { return strip->getName() == name; });
    // A name not found gives order.size(), one past the last position.
    return static_cast<std::size_t>(found - order.begin());
  };
  const std::size_t a = positionOf(pressed.channel->getName());
  const std::size_t b = positionOf(held.channel->getName());
  const std::size_t from = std::min(a, b);
  // With ten strips, a pressed key at 7 and a held one at 3 give 3 to 7. If the held channel is on
  // no physical strip its position is 10, which is cut to 9, so the range runs from 7 to the end.
  // If neither is found, from is 10 and the next line returns.
  const std::size_t to = std::min(std::max(a, b), order.empty() ? 0 : order.size() - 1);
  if (from >= order.size()) return;

  // A copy from before the first change, since the mediator's set changes during the loop. The
  // pressed channel alone sets the direction for the whole range: if it was not selected all are
  // selected, otherwise those selected before are deselected.
  const SelectedChannels before = mediator.selectedItems();
  const bool selecting = !before.contains(pressed.channel);
  for (std::size_t i = from; i <= to; ++i) {
    virtualdesk::Strip& strip = *order[i];
    zelk::Attribute* key = selectKeyOf(strip);
    const auto found = key != nullptr ? keys_.find(key) : keys_.end();
    if (found == keys_.end()) continue;
    mixer::Channel* channel = channels_->lookup(strip.getName());
    // Strips of another type inside the range are skipped, but linked partners of a strip in it
    // are taken along even when they lie outside.
    if (channel == nullptr || selectionservice::typeOf(*channel) != type) continue;
    if (selecting) {
      selectChain(found->second, *channel, mediator);
    } else if (before.contains(channel)) {
      deselectChain(found->second, *channel, mediator);
    }
  }
}

// ---- helpers

std::vector<mixer::Channel*> SelectionImpl::chainOf(mixer::Channel& channel) const {
  // Collects the linked channels in link order: back to the first one, then forward from there.
  // For A, B, C linked in a row, pressing C walks back over B to A and returns A, B, C. A channel
  // without links gives a chain of itself.
  const std::size_t limit = chainLimit();
  mixer::Channel* first = &channel;
  std::vector<mixer::Channel*> walked{first};
  for (std::size_t step = 0; step < limit; ++step) {
    mixer::Channel* last = lastAttachedChannel(*first);
    if (last == nullptr) break;
    if (std::find(walked.begin(), walked.end(), last) != walked.end()) {
      traceCycle(channel);
      // In a ring there is no first channel, so the forward walk starts at the channel asked for.
      // In a ring A, B, C asked for B it gives B, C, A and stops when B comes up again.
      first = &channel;
      break;
    }
    walked.push_back(last);
    first = last;
  }
  std::vector<mixer::Channel*> chain{first};
  // Starts at 1 because the chain already holds its first channel, so it never grows beyond the
  // limit.
  for (std::size_t step = 1; step < limit; ++step) {
    mixer::Channel* next = nextAttachedChannel(*chain.back());
    if (next == nullptr) break;
    if (std::find(chain.begin(), chain.end(), next) != chain.end()) {
      traceCycle(channel);
      break;
    }
    chain.push_back(next);
  }
  return chain;
}

std::size_t SelectionImpl::chainLimit() const {
  return channels_ != nullptr ? std::max<std::size_t>(channels_->getCount(), 1) : 1;
}

void SelectionImpl::traceCycle(const mixer::Channel& channel) const {
  // Chains are walked on each press, so just the first ring found is traced.
  if (cycleTraced_) return;
  cycleTraced_ = true;
  selectionservice::trace(L"the link chain of channel \"" + plat::fromUtf8(channel.getName()) +
                          L"\" comes back on itself; it is taken as far as it is distinct");
}

// Null when the channel has no strip, no select key, or a key that start did not enter.
SelectionImpl::SelectEntry* SelectionImpl::entryOf(const mixer::Channel& channel) {
  if (virtualDesk_ == nullptr) return nullptr;
  virtualdesk::Strip* strip = virtualDesk_->strips().lookup(channel.getName());
  zelk::Attribute* key = strip != nullptr ? selectKeyOf(*strip) : nullptr;
  const auto found = key != nullptr ? keys_.find(key) : keys_.end();
  return found != keys_.end() ? &found->second : nullptr;
}

// Returns the attribute whose address is the lookup key of keys_, so start and the later lookups
// must all get it from here.
zelk::Attribute* SelectionImpl::selectKeyOf(virtualdesk::Strip& strip) const {
  virtualdesk::Button* button = strip.buttons().lookup("Select");
  return button != nullptr ? button->getAttributes().lookup("Value") : nullptr;
}

template <class Call>
void SelectionImpl::tellSinks(Call&& call) {
  // Looked up by active_ at each call, so after a sink switches the mode, the next channel is
  // reported to the new mode's sinks.
  const auto found = sinks_.find(active_);
  if (found == sinks_.end()) return;
  found->second->forEach([&call](SelectionEventSink* sink) { call(*sink); });
}

// A null entry means the channel has no key on the desk; the sinks still hear of it.
void SelectionImpl::markSelected(SelectEntry* entry, mixer::Channel& channel) {
  if (entry != nullptr) entry->led->setValue(std::int32_t{1});
  tellSinks([&channel](SelectionEventSink& sink) { sink.selected(channel); });
}

void SelectionImpl::markDeselected(SelectEntry* entry, mixer::Channel& channel) {
  if (entry != nullptr) entry->led->setValue(std::int32_t{0});
  tellSinks([&channel](SelectionEventSink& sink) { sink.deselected(channel); });
}

// Changes the lamps alone; the mediator's set stays as it is, so showSelection can bring them
// back.
void SelectionImpl::allLedsOff() {
  for (auto& [key, entry] : keys_)
    entry.led->setValue(std::int32_t{0});
}

// Writes each lamp, on or off, so no earlier allLedsOff is needed for a correct picture.
void SelectionImpl::showSelection(const SelectedChannels& selected) {
  for (auto& [key, entry] : keys_)
    entry.led->setValue(std::int32_t{selected.contains(entry.channel) ? 1 : 0});
}

// Null for a mixer without channels; pressStep passes it on, so a mediator's clear has to cope
// with a null context.
mixer::Channel* SelectionImpl::firstChannel() const {
  return channels_ != nullptr && channels_->getCount() > 0 ? &channels_->getAt(0) : nullptr;
}

}  // namespace selection
