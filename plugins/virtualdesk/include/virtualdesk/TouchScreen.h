#pragma once

// The base of a plug-in's touch page: it watches buttons of one virtual-desk
// bay (each button's long "Value") and calls the page's buttonPressed with the
// id the page gave the button when its value becomes 1, or at every change
// when the page asked for every change. N is the page's slot count (0 or 80);
// it changes nothing here.
//
// A page calls init with its bay before any addButton. A name the bay lacks,
// or a button without "Value", is skipped silently: pages name the buttons of
// every model and each bay carries its own set. The same button added twice
// keeps its first id. A page that watches attributes of its own overrides
// attributeChanged, handles those first and hands every other attribute here.
// Main thread only.

#include <cstdint>
#include <map>
#include <string>

#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"

namespace util {

template <int N>
class TouchScreen : public zelk::AttributeEventSink {
 public:
  TouchScreen() = default;
  TouchScreen(const TouchScreen&) = delete;
  TouchScreen& operator=(const TouchScreen&) = delete;
  virtual ~TouchScreen() { removeButtons(); }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& /*context*/) override {
    if (attribute.getValueAsLong() != 1 && !everyChange_) return;
    const auto found = buttonIds_.find(&attribute);
    if (found != buttonIds_.end()) buttonPressed(found->second);
  }

 protected:
  // The page's reaction to a press of the button it mapped to id; called
  // inside the button's change notification.
  virtual void buttonPressed(std::int32_t id) = 0;

  void init(virtualdesk::Bay& bay, bool everyChange) {
    buttons_ = &bay.buttons();
    everyChange_ = everyChange;
  }

  void addButton(const std::string& name, std::int32_t id) {
    if (buttons_ == nullptr) return;
    virtualdesk::Button* button = buttons_->lookup(name);
    zelk::Attribute* value = button != nullptr ? button->getAttributes().lookup("Value") : nullptr;
    if (value == nullptr) return;
    if (buttonIds_.emplace(value, id).second) value->addEventSink(this);
  }

  // Stops watching the one button whose "Value" this is, when it is watched.
  void removeButton(zelk::Attribute& value) {
    if (buttonIds_.erase(&value) != 0) value.removeEventSink(this);
  }

  void removeButtons() {
    for (const auto& [attribute, id] : buttonIds_) {
      attribute->removeEventSink(this);
    }
    buttonIds_.clear();
  }

 private:
  virtualdesk::Buttons* buttons_ = nullptr;
  bool everyChange_ = false;
  std::map<zelk::Attribute*, std::int32_t> buttonIds_;
};

}  // namespace util
