#pragma once

// One window of the GUI thread showing the touch-screen pictures of one bay
// (or, on a PC, one emulation panel of a bay): it hosts the controls the GUI
// model places in it, paints them on demand, blacks out what no control
// covers, passes mouse and touch input to the publisher and runs the GUI
// messages posted to it. It knows nothing of the item trees.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "guimessage/Messages.h"
#include "guiview/Hosting.h"
#include "platform/draw/region.h"
#include "platform/window/window.h"
#include "zelk/Attribute.h"

namespace guimodel {
class Bay;
}

namespace guiview {

// The touch-screen template's geometry: the grid of touch positions.
struct TemplateGeometry {
  int width = 800;
  int height = 300;
  int rows = 12;
  int sections = 8;
};
// A bay type containing "Ke1" has the wide template.
TemplateGeometry templateGeometry(const std::string& bayType);
// The label of template row (1-based, the first row has none) for the bay index.
std::wstring templateRowLabel(const TemplateGeometry& geometry, int row, std::int32_t bayIndex);

class BayWindow final : public plat::gui::Window {
 public:
  // Creates and shows the window (no parent, no title) and places it at its
  // display; attaches it to the bay's areas named (all when none). A window
  // that cannot be created throws zelk::Exception "creating Bay Window failed.".
  BayWindow(guimodel::Bay* bay, std::wstring displayName, const plat::draw::Rect& rect, std::int32_t bayIndex,
            MouseEventPublisher& publisher, ControlHosting& hosting, const std::set<std::string>& areaNames,
            zelk::Attribute* redrawAttribute);
  ~BayWindow() override;

  void addControl(const guimessage::AddControlMessage& message);
  // False when the window has no display; otherwise to the display's top-left
  // corner with the window's own size (far outside every display when that
  // display is not known).
  bool placeAtDisplay();
  // Covers the whole display, when it has one that is known.
  void fitToDisplay();
  void setRect(const plat::draw::Rect& rect);
  void setExcludedRect(const plat::draw::Rect& screen);
  void setCursorVisible(bool visible);
  void setShowDebugInfo(bool show);
  void setShowTouchScreenTemplate(bool show);
  void setFaderEmulationVisible(bool visible) { faderEmulationVisible_ = visible; }
  bool faderEmulationVisible() const { return faderEmulationVisible_; }
  // Docks into the parent (a child window) or, with 0, makes it top-level again.
  void setParentWindow(plat::Hwnd parent);
  // 0..100 percent see-through: the window's alpha becomes 255 - percent of 255.
  void setTransparency(std::int32_t percent);
  void clearTransparency();
  std::string bayName() const;

  // Repaints the dirty controls now, leaving out the excluded rectangle.
  void redrawControls();
  void eraseUncoveredBackground(plat::draw::DrawContext& dc);

  // For the manager and the tests.
  const std::wstring& displayName() const { return displayName_; }
  std::int32_t bayIndex() const { return bayIndex_; }
  std::int32_t redrawCount() const { return redrawCount_; }
  const plat::draw::Rect& excludedRect() const { return excluded_; }
  const plat::draw::Region& overlayClip() const { return overlayClip_; }
  std::size_t controlCount() const { return controls_.size(); }
  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }

 protected:
  std::intptr_t onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
  void onPaint(plat::draw::DrawContext& dc, const plat::draw::Rect& invalid) override;

 private:
  using Entry = std::pair<graphicalui::ControlReference, std::unique_ptr<HostedControl>>;
  std::vector<Entry>::iterator find(const graphicalui::ControlReference& control);
  void guiMessage(std::unique_ptr<guimessage::Message> message);
  // What a pass without force drew: the controls' rectangles and the
  // template's. A forced pass (WM_PAINT, which shows its invalid area) answers
  // nothing.
  plat::draw::Region paintControls(plat::draw::DrawContext& dc, bool force);
  void rebuildOverlayClip();
  // Answers the rectangle it may have drawn into, in client coordinates.
  plat::draw::Rect drawTemplate(plat::draw::DrawContext& dc);
  void moveTo(const plat::draw::Rect& rect);
  void mouse(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

  std::vector<Entry> controls_;
  guimodel::Bay* bay_;
  std::wstring displayName_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  MouseEventPublisher& publisher_;
  ControlHosting& hosting_;
  zelk::Attribute* redrawAttribute_;
  std::int32_t redrawCount_ = 0;
  plat::draw::Rect excluded_;
  plat::draw::Region overlayClip_;
  bool showDebugInfo_ = false;
  std::int32_t bayIndex_;
  bool faderEmulationVisible_ = false;
  bool showTemplate_ = false;
};

}  // namespace guiview
