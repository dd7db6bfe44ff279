#pragma once

// What a bay window hosts and whom it tells of input, as the GUI plug-in
// object provides them: the hosted controls (a control of a control library
// placed in the window, with its clip region and repaint mark), the hosting
// that makes one from an add message, and the publisher of mouse and touch
// input to the status tree. The bay windows only use these.

#include <memory>

#include "guimessage/Messages.h"
#include "platform/draw/context.h"
#include "platform/draw/region.h"

namespace guiview {

// What one paint of a hosted control did: whether it was due (dirty, drawn
// now or left for a later pass) and the rectangle it drew in the window's
// client coordinates, empty when it drew nothing.
struct Painted {
  bool due = false;
  plat::draw::Rect drawn;
};

class HostedControl : public guimessage::ControlEntry {
 public:
  virtual ~HostedControl() = default;
  virtual bool overlay() const = 0;
  // In the window's client coordinates.
  virtual const plat::draw::Region& region() const = 0;
  // The control learns its size; only an initialised control paints.
  virtual void initialize() = 0;
  // An initialised control draws when it is dirty or forced, then is clean;
  // due when it was dirty.
  virtual Painted paint(plat::draw::DrawContext& dc, bool force, bool showDebugInfo, bool faderEmulationVisible) = 0;

  // Of the entry's own attributes only longs have an effect on the GUI thread.
  void setEntryAttribute(const std::string& name, std::int32_t value) override = 0;
  void setEntryAttribute(const std::string&, const double&) override {}
  void setEntryAttribute(const std::string&, const std::wstring&) override {}
  void setEntryAttribute(const std::string&, const zelk::LongArray&) override {}
  void setEntryAttribute(const std::string&, const zelk::DoubleArray&) override {}
  void setEntryAttribute(const std::string&, const zelk::StringArray&) override {}
  void setEntryAttribute(const std::string&, const zelk::LongList&) override {}
  void setEntryAttribute(const std::string&, const zelk::DoubleList&) override {}
  void setEntryAttribute(const std::string&, const zelk::StringList&) override {}
};

class ControlHosting {
 public:
  // The control of the message's placement, dirty and not initialised.
  virtual std::unique_ptr<HostedControl> host(const guimessage::ControlPlacement& placement) = 0;

 protected:
  ~ControlHosting() = default;
};

// Every call carries the pointer's screen position and the shift and control keys.
class MouseEventPublisher {
 public:
  virtual void leftButtonDown(plat::draw::Point screen, bool shift, bool control) = 0;
  virtual void leftButtonUp(plat::draw::Point screen, bool shift, bool control) = 0;
  virtual void rightButtonDown(plat::draw::Point screen, bool shift, bool control) = 0;
  virtual void rightButtonUp(plat::draw::Point screen, bool shift, bool control) = 0;
  virtual void mouseMoved(plat::draw::Point screen, bool shift, bool control) = 0;
  virtual void wheelTurned(plat::draw::Point screen, bool shift, bool control, int notches) = 0;

 protected:
  ~MouseEventPublisher() = default;
};

}  // namespace guiview
