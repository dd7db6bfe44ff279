#pragma once

// The controls of one visible screen of a bay area, as the Gui plug-in makes
// them: every control placed on the screen whose control name is a known
// control type becomes a guimodel::Control, bound for the strip (and so the
// channel) it shows, and the bay window is told to host, initialise, feed and
// remove it. When the strip attribute behind some of them changes, those
// that keep their control type are pointed at the new channel (their values
// go at the next flush), the others (to or from the {NoChannel} and
// {InvalidStripType} variants) are built anew.
// Placed controls added to or removed from the screen later follow.
//
// A placed control whose lookups fail (a missing physical bay or strip, a
// placement without "PositionAndSize", a strip item that is not a channel)
// is skipped and traced; the others stand. Main thread, except setWindow,
// which the GUI thread calls while the main thread waits for it.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "guicontrols/GuiControls.h"
#include "guimodel/BayContext.h"
#include "guimodel/Control.h"
#include "guimodel/Controls.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/messages.h"
#include "zelk/Attribute.h"
#include "zelk/DynamicCollection.h"

namespace guimodel {

// The physical desk's strips as the screens name them.
class PhysicalDeskAccess {
 public:
  explicit PhysicalDeskAccess(physicaldesk::PhysicalDesk* desk) : desk_(desk) {}
  // "AssignedVirtualStrip" of the strip "Strip <number>" of the physical bay;
  // zelk::NotFoundException when the desk, the bay or the strip is missing.
  zelk::Attribute& assignedVirtualStrip(const std::string& bayName, const std::string& stripNumber) const;

 private:
  physicaldesk::PhysicalDesk* desk_;
};

// The bay's selected strip as a 1-based number text; empty when none is
// selected ("SelectedStripIndex" -1).
std::string stripIndexText(const BayContext& context);

class ControlsImpl final : public Controls,
                           public zelk::DynamicCollectionEventSink<graphicalui::Control>,
                           public zelk::AttributeEventSink {
 public:
  // Creates a control for every placed control there is, in order, posting
  // to the window when it is known; then follows the screen's collection.
  ControlsImpl(graphicalui::Controls& placed, guicontrols::ControlTypes& types, BayContext& context, plat::Hwnd window,
               const BindingServices& services, const PhysicalDeskAccess& desk);
  // Removes every control from the window and unsubscribes.
  ~ControlsImpl() override;
  ControlsImpl(const ControlsImpl&) = delete;
  ControlsImpl& operator=(const ControlsImpl&) = delete;

  // A window that comes (or changes) hosts every control now: add, values,
  // initialise. With 0 the controls keep nothing posted (their window goes).
  void setWindow(plat::Hwnd window) override;
  void flush() override;

  // The control of a placed control; null when it has none.
  Control* controlOf(const graphicalui::Control& placed) const;
  std::size_t size() const { return controls_.size(); }
  // The control type a placed control's control was made from; null when none.
  const guicontrols::ControlType* typeOf(const graphicalui::Control& placed) const;
  // How many placed controls use the strip attribute (0 once all went).
  std::uint32_t stripUses(const zelk::Attribute& strip) const;

  void added(graphicalui::Control* placed) override;
  void removing(graphicalui::Control* placed) override;
  void renamed(graphicalui::Control*) override {}
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  struct Entry {
    graphicalui::Control* placed = nullptr;
    std::unique_ptr<Control> control;
    guicontrols::ControlType* type = nullptr;
    zelk::Attribute* strip = nullptr;
  };
  // What a placed control is made of now: its control type (or variant),
  // the strip attribute it follows (null: none) and the channel item and
  // strip text it binds for (channel null: no channel). Empty when it gets
  // no control; the physical desk's not-found exceptions leave it.
  struct Choice {
    guicontrols::ControlType* type = nullptr;
    zelk::Attribute* strip = nullptr;
    const zelk::GenericItem* channel = nullptr;
    std::string stripText;
  };
  std::optional<Choice> choose(const graphicalui::Control& placed) const;
  // The entry of the placed control (by identity); null when it has none.
  Entry* find(const graphicalui::Control& placed);
  const Entry* find(const graphicalui::Control& placed) const;
  void createControl(graphicalui::Control& placed);
  void removeControl(const graphicalui::Control& placed);
  void stripChanged(zelk::Attribute& strip);
  // Points the placed control's control at what its strip shows now when it
  // keeps its type; false (nothing changed, or half pointed) otherwise.
  bool repoint(const graphicalui::Control& placed);
  // Add message, the control's values, initialise message.
  void host(graphicalui::Control& placed, Entry& entry);
  guicontrols::ControlType& variant(const std::string& name, const std::string& ending) const;

  graphicalui::Controls& placed_;
  guicontrols::ControlTypes& types_;
  BayContext& context_;
  plat::Hwnd window_;
  BindingServices services_;
  PhysicalDeskAccess desk_;
  // In the order the controls were made (a rebuilt one goes to the end).
  std::vector<Entry> controls_;
  std::map<zelk::Attribute*, std::uint32_t> strips_;
};

// The factory the bays' model asks for each visible screen's controls.
class ControlsImplFactory final : public ControlsFactory {
 public:
  ControlsImplFactory(const BindingServices& services, physicaldesk::PhysicalDesk* desk)
      : services_(services), desk_(desk) {}
  std::unique_ptr<Controls> create(graphicalui::Screen& screen, guicontrols::ControlTypes& types, BayContext& context,
                                   plat::Hwnd window) override;

 private:
  BindingServices services_;
  PhysicalDeskAccess desk_;
};

}  // namespace guimodel
