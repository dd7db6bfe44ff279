#pragma once

// The bay keyboards of the desk, one per virtual-desk bay in bay order, and
// the routing of the external keyboard: its keys go to the current keyboard
// (or, while the desk emulation is shown, to the emulated bay's keyboard when
// that one is open); the previous-bay and next-bay keys move the current
// keyboard among the open ones. Publishes which keyboards are open in
// "Keyboard" / "ActiveKeyboards" and applies the layout named in "Keyboard" /
// "Layout" to every bay. Main thread only.

#include <memory>
#include <vector>

#include "AttributePathResolver.h"
#include "KeyLayout.h"
#include "Keyboard.h"
#include "KeyboardEventSink.h"
#include "zelk/Attribute.h"

namespace virtualdesk {
class Bays;
}
namespace graphicalui {
class Bays;
}
namespace status {
class Status;
}

namespace keyboard {

class KeyboardSet final : public KeyboardEventSink, public zelk::AttributeEventSink {
 public:
  // Throws std::runtime_error when the file holds no layout; the lookups of
  // the status items throw zelk::NotFoundException. screens may be null. The
  // keyboards resolve their label paths through resolver.
  KeyboardSet(KeyboardFile file, virtualdesk::Bays& bays, graphicalui::Bays* screens, status::Status& status,
              AttributePathResolver resolver);
  ~KeyboardSet();
  KeyboardSet(const KeyboardSet&) = delete;
  KeyboardSet& operator=(const KeyboardSet&) = delete;

  void keyboardActivated(Keyboard& keyboard) override;
  void keyboardDeactivated(Keyboard& keyboard) override;
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // The external key as the host reports it.
  void externalKey(std::int32_t scanCode, std::int32_t state);
  const Keyboard* current() const { return current_; }
  std::size_t size() const { return keyboards_.size(); }

 private:
  void applyLayout(const std::wstring& name);
  void publishActive();
  bool isActive(const Keyboard* keyboard) const;
  // The next open keyboard from the current one, towards the last bay or the first.
  void moveCurrent(bool forwards);

  KeyboardFile file_;
  AttributePathResolver resolver_;
  std::vector<std::unique_ptr<Keyboard>> keyboards_;
  std::vector<Keyboard*> active_;
  Keyboard* current_ = nullptr;
  zelk::Attribute* scanCode_;
  zelk::Attribute* layoutName_;
  zelk::Attribute* activeKeyboards_;
  zelk::Attribute* emulationEnabled_;
  zelk::Attribute* emulationBayIndex_;
};

}  // namespace keyboard
