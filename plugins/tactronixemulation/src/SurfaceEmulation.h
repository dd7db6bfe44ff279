#pragma once

// The emulated surface of a PC edition, as the plug-in runs it from start to
// stop: where a screen point lies on the emulated bays (bayInfoAt, through
// the GUI's window lookup and the touch-screen bays' "Window Handles"), the
// mouse on every emulated window (presses and releases of the control under
// it, fader and encoder drags, the wheel, the navigation strip choosing the
// bay shown), help texts for
// the control under a resting mouse, the power-down button, the keyboard
// shortcuts and, in start mode 2, online mode.
//
// Main thread only: status notifications, the events notification and the
// host's calls.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "ControlLookup.h"
#include "EmulationLayout.h"
#include "KeyboardShortcuts.h"
#include "OnlineMode.h"
#include "events/EventSinks.h"
#include "events/StandardEvent.h"
#include "tactronixemulation/ZelkTactronixEmulation.h"
#include "zelk/Attribute.h"

namespace events {
class Events;
}
namespace graphicalui {
class GraphicalUI;
}
namespace network {
class Network;
}
namespace physicaldesk {
class PhysicalDesk;
}
namespace status {
class Status;
}
namespace xml {
class Xml;
}
namespace zelk {
class Plugins;
}

namespace tactronixemulation {

// What the emulation binds to, found by the plug-in object.
struct EmulationServices {
  zelk::Plugins& host;
  status::Status& status;
  physicaldesk::PhysicalDesk& desk;
  events::Events& events;
  xml::Xml& xml;
  graphicalui::GraphicalUI* screens;  // null without the touch screens' model
  network::Network* network;          // null without the network
  // Takes a SYSERROR of the category "TactronixEmulation".
  std::function<void(const std::wstring&)> reportFault;
  // Takes an ERROR of the category "Virtual KE".
  ErrorReporter reportError;
};

class SurfaceEmulation final : public zelk::AttributeEventSink,
                               public events::EventSink,
                               public KeyboardShortcutsEventSink,
                               public BayInfoProvider {
 public:
  static constexpr char kControlBayType[] = "Rovudivado";

  // zelk::NotFoundException when a status attribute or the event is missing.
  explicit SurfaceEmulation(const EmulationServices& services);
  ~SurfaceEmulation();
  SurfaceEmulation(const SurfaceEmulation&) = delete;
  SurfaceEmulation& operator=(const SurfaceEmulation&) = delete;

  BayInfo bayInfoAt(std::int32_t screenX, std::int32_t screenY) override;
  void setWindowAtPoint(WindowAtPoint* lookup) { windows_ = lookup; }

  std::int32_t controlBay() const { return controlBay_; }
  const EmulationLayout& layout() const { return layout_; }
  bool hasHelpTexts() const { return help_ != nullptr; }
  bool hasOnlineMode() const { return online_ != nullptr; }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void onEvent(events::EventSink* originator) override;
  void shortcutPerformed() override { clearHelp(); }

 private:
  struct HelpTexts;
  struct MouseButton {
    zelk::Attribute& state;
    zelk::Attribute* held = nullptr;
  };

  void changed(zelk::Attribute& attribute);
  void buttonChanged(MouseButton& button);
  void positionChanged();
  void drag(const zelk::LongArray& position);
  void wheelTurned();
  void powerDown();
  void clearHelp();
  void showHelpUnderMouse();
  // The "Value" of the control the point hits, and the action code of a
  // layout button; null when it hits none.
  zelk::Attribute* controlAt(const BayInfo& under, std::int32_t& code) const;
  BayInfo mouseInfo();

  zelk::Plugins& host_;
  std::string model_;
  zelk::Attribute& leftButton_;
  zelk::Attribute& rightButton_;
  zelk::Attribute& position_;
  zelk::Attribute& wheelChanged_;
  zelk::Attribute& wheel_;
  zelk::Attribute& shift_;  // of the mouse report
  zelk::Attribute& ctrl_;
  physicaldesk::PhysicalDesk& desk_;
  EmulationView view_;
  zelk::Attribute& rotariesVisible_;
  zelk::Attribute& powerDown_;
  MouseButton left_;
  MouseButton right_;
  // The left button's press: where (screen; -1 when up), what lay there, and
  // the fader's position when it grabbed a fader cap (-1 when none).
  std::int32_t pressX_ = -1;
  std::int32_t pressY_ = -1;
  BayInfo pressInfo_;
  std::int32_t faderStart_ = -1;
  std::int32_t controlBay_ = -1;
  graphicalui::GraphicalUI* screens_;
  WindowAtPoint* windows_ = nullptr;
  std::unique_ptr<KeyboardShortcuts> shortcuts_;
  std::unique_ptr<HelpTexts> help_;
  events::StandardEvent& mouseMoveTimeout_;
  events::DelayedFireHandle pendingHelp_ = 0;
  zelk::Attribute* shownHelp_ = nullptr;
  std::unique_ptr<OnlineMode> online_;
  EmulationLayout layout_;
  ControlLookup lookup_{layout_};
};

}  // namespace tactronixemulation
