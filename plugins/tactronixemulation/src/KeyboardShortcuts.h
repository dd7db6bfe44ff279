#pragma once

// The keyboard shortcuts of the emulated surface, defined by the attributes
// of "Offline Editor" / "Keyboard Shortcuts" (each a string array: the keys,
// then the action) and driven by the key states of "Keyboard" /
// "ExternalKeyboard" / "VirtualKeyValues" (indexed by virtual-key code, 1
// down). A shortcut is one key with modifiers ("Ctrl+Shift+1", "Home") or
// two keys whose first is held with Ctrl ("Ctrl+S,Ctrl+R"). Its action
// presses a physical-desk button named by its full path (and may show the
// control bay), presses a button of the strip under the mouse
// ("physicalstripbutton,ISO") or switches the emulated bay and view
// ("navigate,<bay or *>,<view or *>"). A change of a definition reads that
// shortcut again.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tactronixemulation/ZelkTactronixEmulation.h"
#include "zelk/Attribute.h"

namespace status {
class Status;
}
namespace zelk {
class Plugins;
}

namespace tactronixemulation {

// Told after a shortcut acted (the plug-in clears the help text).
class KeyboardShortcutsEventSink {
 public:
  virtual void shortcutPerformed() = 0;

 protected:
  ~KeyboardShortcutsEventSink() = default;
};

// What showing the control bay means: 1 its screens, 2 its faders.
enum ActionCode : std::int32_t { kNoAction = 0, kShowControlBayScreens = 1, kShowControlBayFaders = 2 };

// The emulation's view: which bay it shows and whether with its faders.
struct EmulationView {
  zelk::Attribute& bayIndex;       // "EmulationBayIndex"
  zelk::Attribute& fadersVisible;  // "FadersEmulationVisible"

  // Code 1 or 2: the control bay with its screens or its faders.
  void showControlBay(std::int32_t code, std::int32_t controlBay) const;
};

// The keys of a definition: a key code (0: none), its modifiers, and the
// first key of a sequence (0: none).
struct ShortcutKeys {
  bool shift = false;
  bool ctrl = false;
  std::uint32_t key = 0;
  std::uint32_t first = 0;

  bool operator==(const ShortcutKeys&) const = default;
};
ShortcutKeys parseShortcutKeys(const std::wstring& text);

class Action {
 public:
  virtual ~Action() = default;
  // The key's state (1 down, 0 up, -1 up after a hold, 2 held); the code.
  virtual std::int32_t perform(const BayInfo& under, std::int32_t state) = 0;
};

class KeyboardShortcut final : public zelk::AttributeEventSink {
 public:
  KeyboardShortcut(zelk::Attribute& definition, zelk::Plugins& host, const EmulationView& view);
  ~KeyboardShortcut();
  KeyboardShortcut(const KeyboardShortcut&) = delete;
  KeyboardShortcut& operator=(const KeyboardShortcut&) = delete;

  const ShortcutKeys& keys() const { return keys_; }
  Action* action() const { return action_.get(); }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  // Reads the definition; one that cannot be read (a number that does not
  // parse) has no action and is traced.
  void read();

  ShortcutKeys keys_;
  zelk::Attribute& definition_;
  std::unique_ptr<Action> action_;
  zelk::Plugins& host_;
  EmulationView view_;
};

class KeyboardShortcuts final : public zelk::AttributeEventSink {
 public:
  // The definitions are read only when readDefinitions (the host's start
  // mode is 2); zelk::NotFoundException for a missing status attribute.
  KeyboardShortcuts(zelk::Plugins& host, status::Status& status, BayInfoProvider& provider,
                    KeyboardShortcutsEventSink& sink, std::int32_t controlBay, bool readDefinitions);
  ~KeyboardShortcuts();
  KeyboardShortcuts(const KeyboardShortcuts&) = delete;
  KeyboardShortcuts& operator=(const KeyboardShortcuts&) = delete;

  std::size_t count() const { return shortcuts_.size(); }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void keyChanged(std::uint32_t key, std::int32_t state);
  bool startsSequence(std::uint32_t key) const;
  void dispatch(std::uint32_t group, std::uint32_t key, std::int32_t state);

  zelk::Attribute& keyValues_;
  zelk::Attribute& shift_;
  zelk::Attribute& ctrl_;
  zelk::Attribute& position_;
  zelk::Attribute& activeKeyboards_;
  EmulationView view_;
  zelk::Attribute& mainWindowActive_;
  std::int32_t controlBay_;
  std::vector<std::unique_ptr<KeyboardShortcut>> shortcuts_;
  std::uint32_t pendingFirst_ = 0;
  KeyboardShortcutsEventSink& sink_;
  BayInfoProvider& provider_;
};

}  // namespace tactronixemulation
