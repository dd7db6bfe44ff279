/*
 * Builds one Keyboard per bay and tracks two things about them: active_, the open ones in the
 * order they opened, and current_, the one that takes external keys outside emulation. Each
 * keyboard reports opening and closing through the sink methods, which update both and republish
 * the open flags. Scan codes and layout names come in through status attributes, and
 * attributeChanged hands them to externalKey or applyLayout.
 */
#include "KeyboardSet.h"

#include <algorithm>
#include <stdexcept>

#include "graphicalui/GraphicalUI.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/HandlerGuard.h"

namespace keyboard {

namespace keyset {

zelk::Attribute& statusAttribute(status::Status& status, const char* category, const char* parameter,
                                 const char* name) {
  return status.categories().find(category).parameters().find(parameter).getAttributes().find(name);
}

}  // namespace keyset

// Each Keyboard keeps references to file_.layouts and resolver_, so both members are filled before
// the loop and declared ahead of keyboards_, which makes them outlive it.
KeyboardSet::KeyboardSet(KeyboardFile file, virtualdesk::Bays& bays, graphicalui::Bays* screens, status::Status& status,
                         AttributePathResolver resolver)
    : file_(std::move(file)), resolver_(resolver) {
  if (file_.layouts.empty()) {
    throw std::runtime_error("keyboard.xml holds no layout");
  }
  const KeyLayout& first = file_.layouts.begin()->second;
  for (std::size_t i = 0; i < bays.getCount(); ++i) {
    graphicalui::Bay* screen = screens != nullptr && i < screens->getCount() ? &screens->getAt(i) : nullptr;
    keyboards_.push_back(std::make_unique<Keyboard>(*this, bays.getAt(i), screen, first.keyCount(), first.columnCount(),
                                                    file_.layouts, resolver_));
  }
  scanCode_ = &keyset::statusAttribute(status, "Keyboard", "ExternalKeyboardScanCode", "Value");
  layoutName_ = &keyset::statusAttribute(status, "Keyboard", "Layout", "Value");
  activeKeyboards_ = &keyset::statusAttribute(status, "Keyboard", "ActiveKeyboards", "Value");
  emulationEnabled_ = &keyset::statusAttribute(status, "Gui", "DisplayMode", "EmulationEnabled");
  emulationBayIndex_ = &keyset::statusAttribute(status, "Gui", "DisplayMode", "EmulationBayIndex");
  // One flag per keyboard, so four bays start as 0, 0, 0, 0. publishActive writes into existing
  // entries and does not lengthen the array.
  activeKeyboards_->setValue(zelk::LongArray(keyboards_.size(), 0));
  applyLayout(layoutName_->getValueAsString());
  // Subscribing comes after the lookups because the destructor does not run when a constructor
  // throws, and so could not remove the sink.
  scanCode_->addEventSink(this);
  layoutName_->addEventSink(this);
}

KeyboardSet::~KeyboardSet() {
  scanCode_->removeEventSink(this);
  layoutName_->removeEventSink(this);
}

void KeyboardSet::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"Keyboard", L"a layout change was not taken", [&] {
    if (&attribute == scanCode_) {
      const zelk::LongArray& key = scanCode_->getValueAsLongArray();
      if (key.size() >= 2) externalKey(key[0], key[1]);
    } else if (&attribute == layoutName_) {
      applyLayout(layoutName_->getValueAsString());
    }
  });
}

void KeyboardSet::applyLayout(const std::wstring& name) {
  for (const auto& keyboard : keyboards_)
    keyboard->layoutName().setValue(name);
}

bool KeyboardSet::isActive(const Keyboard* keyboard) const {
  return std::find(active_.begin(), active_.end(), keyboard) != active_.end();
}

void KeyboardSet::moveCurrent(bool forwards) {
  const auto at = std::find_if(keyboards_.rbegin(), keyboards_.rend(),
                               [this](const std::unique_ptr<Keyboard>& k) { return k.get() == current_; });
  if (at == keyboards_.rend()) {
    return;
  }
  // Turns the reverse iterator into an index: with four keyboards and the current one at 2, rend()
  // - at is 3, so index is 2.
  const auto index = static_cast<std::ptrdiff_t>(keyboards_.rend() - at) - 1;
  const auto count = static_cast<std::ptrdiff_t>(keyboards_.size());
  // The index is signed, so stepping down from 0 gives -1 and ends the loop. There is no
  // wrap-around: when no open keyboard lies that way, current_ stays.
  for (std::ptrdiff_t i = forwards ? index + 1 : index - 1; i >= 0 && i < count; i += forwards ? 1 : -1) {
    if (isActive(keyboards_[static_cast<std::size_t>(i)].get())) {
      current_ = keyboards_[static_cast<std::size_t>(i)].get();
      return;
    }
  }
}

// The move happens before the receiver is chosen, so the press of a bay key goes on to the newly
// current keyboard. Under emulation current_ still moves, but the key goes to the emulated bay's
// keyboard or is dropped.
void KeyboardSet::externalKey(std::int32_t scanCode, std::int32_t state) {
  if (state == 1 && file_.previousBayKeys.count(scanCode) != 0) moveCurrent(false);
  if (state == 1 && file_.nextBayKeys.count(scanCode) != 0) moveCurrent(true);
  Keyboard* receiver = nullptr;
  if (emulationEnabled_->getValueAsLong() == 1) {
    const std::int32_t index = emulationBayIndex_->getValueAsLong();
    if (index >= 0 && static_cast<std::size_t>(index) < keyboards_.size() &&
        isActive(keyboards_[static_cast<std::size_t>(index)].get())) {
      receiver = keyboards_[static_cast<std::size_t>(index)].get();
    }
  } else {
    receiver = current_;
  }
  if (receiver != nullptr) receiver->externalKey(scanCode, state);
}

void KeyboardSet::keyboardActivated(Keyboard& keyboard) {
  active_.push_back(&keyboard);
  if (active_.size() == 1) current_ = &keyboard;
  publishActive();
}

void KeyboardSet::keyboardDeactivated(Keyboard& keyboard) {
  const auto found = std::find(active_.begin(), active_.end(), &keyboard);
  if (found != active_.end()) active_.erase(found);
  // The closing keyboard is already out of active_, so back() cannot return it. If bays 1, 3 and 2
  // opened in that order, closing 1 makes 2 current.
  if (current_ == &keyboard) current_ = active_.empty() ? nullptr : active_.back();
  publishActive();
}

void KeyboardSet::publishActive() {
  for (std::size_t i = 0; i < keyboards_.size(); ++i) {
    if (i < activeKeyboards_->getValueAsLongArray().size()) {
      activeKeyboards_->setValueAt(i, isActive(keyboards_[i].get()) ? 1 : 0);
    }
  }
}

}  // namespace keyboard
