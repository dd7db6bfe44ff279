#pragma once

// The touch-screen map logic of one area of a GUI bay: it follows the area's
// "Visible Screens" and keeps, per visible screen (in order; a screen named
// twice twice), the bound controls of the screen's placed controls, which it
// follows as controls come and go. Every change of "Visible Screens" unbinds
// every control of the area and binds them again, so their destinations are
// emptied and written anew. A visible screen the bay lacks ends the build
// there, keeping the screens built before it, and is traced once per name.
// Main thread only.

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "tactronixmaplogic/BayContext.h"
#include "tactronixmaplogic/BoundControl.h"
#include "zelk/Attribute.h"
#include "zelk/DynamicCollection.h"

namespace tactronixmaplogic {

// The bound controls of one visible screen, by the placed control.
class ScreenControls final : public zelk::DynamicCollectionEventSink<graphicalui::Control> {
 public:
  // Binds the controls placed now (a control that cannot be bound throws,
  // and nothing stays subscribed), then follows the collection.
  ScreenControls(graphicalui::Controls& placed, const BayContext& bay, const Desks& desks);
  ~ScreenControls();
  ScreenControls(const ScreenControls&) = delete;
  ScreenControls& operator=(const ScreenControls&) = delete;

  std::size_t size() const { return controls_.size(); }

  void added(graphicalui::Control* control) override;
  void removing(graphicalui::Control* control) override;
  void renamed(graphicalui::Control*) override {}

 private:
  void bind(graphicalui::Control& control);

  graphicalui::Controls& placed_;
  const BayContext& bay_;
  const Desks& desks_;
  std::unordered_map<const graphicalui::Control*, std::unique_ptr<BoundControl>> controls_;
};

// The screen names traced as missing, once each.
using MissingScreens = std::set<std::string>;

class TouchScreenArea final : public zelk::AttributeEventSink {
 public:
  // zelk::NotFoundException when the area has no "Visible Screens".
  TouchScreenArea(graphicalui::Area& area, graphicalui::Bay& bay, const BayContext& context, const Desks& desks,
                  MissingScreens& missing);
  ~TouchScreenArea();
  TouchScreenArea(const TouchScreenArea&) = delete;
  TouchScreenArea& operator=(const TouchScreenArea&) = delete;

  const std::vector<std::unique_ptr<ScreenControls>>& screens() const { return screens_; }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void build();

  zelk::Attribute& visibleScreens_;
  graphicalui::Bay& bay_;
  const BayContext& context_;
  const Desks& desks_;
  MissingScreens& missing_;
  std::vector<std::unique_ptr<ScreenControls>> screens_;
};

}  // namespace tactronixmaplogic
