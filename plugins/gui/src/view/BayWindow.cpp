/*
 * Runs the window of one bay: it holds the hosted controls, paints them and passes mouse input on
 * in screen coordinates. onMessage turns a GUI message back into an owned object, and guiMessage
 * adds, initializes, updates, removes or redraws controls with it. The order of controls_ is the
 * painting order, with overlays in front, and overlayClip_ is the area they leave to the other
 * controls. Both ways of painting, the full one of onPaint and the partial one of redrawControls,
 * go through paintControls and depend on that order and that region.
 */
#include "guiview/BayWindow.h"

#include <algorithm>

#include "GuiTrace.h"
#include "guimodel/Bays.h"
#include "platform/window/messages.h"
#include "zelk/AsyncAttributes.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"

namespace guiview {

namespace draw = plat::draw;
namespace gui = plat::gui;

namespace {

constexpr std::uint32_t WM_SETTINGCHANGE = 0x001A;
// guimessage::receive checks the same range and gives null outside it, so a new message number has
// to be added in both places.
constexpr std::uint32_t firstGuiMessage = 1025;
constexpr std::uint32_t lastGuiMessage = 1035;

// Compares the whole name, case included. No result means that no display of that name is listed
// now.
std::optional<draw::Rect> displayBounds(const std::wstring& name) {
  for (const auto& display : gui::displays())
    if (display.name == name) return display.bounds;
  return std::nullopt;
}

gui::WindowStyle bayWindowStyle() {
  gui::WindowStyle style;
  style.frame = gui::Frame::Plain;
  style.visible = false;  // shown once placed
  style.background = draw::rgb(0, 0, 0);
  style.cursor = gui::Cursor::Hidden;  // no pointer over a touch screen until asked for
  return style;
}

}  // namespace

// A bay type containing "Ke1" anywhere gets the wide template, 1600 by 525 with 21 rows and 16
// sections; other types, and the empty one of a window without a bay, get the defaults of the
// struct.
TemplateGeometry templateGeometry(const std::string& bayType) {
  if (bayType.find("Ke1") != std::string::npos) return {1600, 525, 21, 16};
  return {};
}

// Row 1 and rows beyond the template have no label. On the wide template row 10 reads "7" in bay 0
// and "10" in another bay, where rows 19 to 21 stay blank.
std::wstring templateRowLabel(const TemplateGeometry& geometry, int row, std::int32_t bayIndex) {
  if (row < 2 || row > geometry.rows) return L"";
  if (geometry.rows != 21) return std::to_wstring(row);
  // The wide template spans two bays: bay 0 shows touch rows 1 to 18 on its
  // rows 4 to 21, the others rows 2 to 18 on theirs.
  if (bayIndex == 0) return row >= 4 ? std::to_wstring(row - 3) : L"";
  return row <= 18 ? std::to_wstring(row) : L"";
}

BayWindow::BayWindow(guimodel::Bay* bay, std::wstring displayName, const draw::Rect& rect, std::int32_t bayIndex,
                     MouseEventPublisher& publisher, ControlHosting& hosting, const std::set<std::string>& areaNames,
                     zelk::Attribute* redrawAttribute)
    : bay_(bay),
      displayName_(std::move(displayName)),
      publisher_(publisher),
      hosting_(hosting),
      redrawAttribute_(redrawAttribute),
      bayIndex_(bayIndex) {
  gui::ownParcelsOf(firstGuiMessage, lastGuiMessage);
  // A throw here leaves the bay untouched: it is attached further down, and the destructor does
  // not run for an object whose constructor failed.
  if (!create(bayWindowStyle(), L"", rect)) throw ExceptionImpl<zelk::Exception>(L"creating Bay Window failed.");
  if (bay_) bay_->attachWindow(hwnd(), areaNames);
  // The size must be known before placeAtDisplay, which keeps it and takes just the corner from
  // the display.
  width_ = rect.width();
  height_ = rect.height();
  rebuildOverlayClip();
  show(true);
  placeAtDisplay();
}

// The bay is told first that its window goes. The controls are released while the window still
// exists, since they are hosted in it.
BayWindow::~BayWindow() {
  if (bay_) bay_->attachWindow(0, {});
  controls_.clear();
  destroy();
}

void BayWindow::addControl(const guimessage::AddControlMessage& message) {
  std::unique_ptr<HostedControl> hosted = hosting_.host(message.placement());
  // The hosting may decline a placement. Later messages for that control then find no entry and do
  // nothing.
  if (!hosted) return;
  if (hosted->overlay()) {
    // Overlays go to the front and other controls to the back, so adding A, overlay O, B, overlay
    // P gives P, O, A, B. paintControls narrows its clip once and needs this order. An ordinary
    // control does not change the clip, so it is rebuilt here alone.
    controls_.insert(controls_.begin(), Entry{message.control(), std::move(hosted)});
    rebuildOverlayClip();
  } else {
    controls_.emplace_back(message.control(), std::move(hosted));
  }
}

// Gives controls_.end() for an unknown control. The iterator is good until the next insertion or
// removal.
std::vector<BayWindow::Entry>::iterator BayWindow::find(const graphicalui::ControlReference& control) {
  return std::find_if(controls_.begin(), controls_.end(), [&](const Entry& e) { return e.first == control; });
}

// Tells whether the window has a display name, not whether that display was found. If it is
// missing, the window shrinks to nothing at 10000, 10000, but width_ and height_ keep the real
// size, so the next display change can bring it back complete.
bool BayWindow::placeAtDisplay() {
  if (displayName_.empty()) return false;
  const auto display = displayBounds(displayName_);
  moveTo(display ? draw::Rect{display->left, display->top, display->left + width_, display->top + height_}
                 : draw::Rect{10000, 10000, 10000, 10000});
  return true;
}

// Unlike placeAtDisplay, takes over the display's size as well, and leaves the window where it is
// when the display is missing.
void BayWindow::fitToDisplay() {
  if (displayName_.empty()) return;
  const auto display = displayBounds(displayName_);
  if (!display) return;
  width_ = display->width();
  height_ = display->height();
  moveTo(*display);
}

void BayWindow::setRect(const draw::Rect& rect) {
  width_ = rect.width();
  height_ = rect.height();
  moveTo(rect);
}

// Leaves width_ and height_ alone, which placeAtDisplay relies on when it hides the window. The
// clip comes after the move because it is made from the new client size.
void BayWindow::moveTo(const draw::Rect& rect) {
  move(rect);
  invalidate();
  rebuildOverlayClip();
}

// Takes screen coordinates and keeps client ones: for a client area starting at 1920, 0, the
// rectangle 2000, 100 to 2300, 200 becomes 80, 100 to 380, 200. An empty rectangle, or a failed
// conversion, ends the exclusion.
void BayWindow::setExcludedRect(const draw::Rect& screen) {
  if (screen.width() <= 0 || screen.height() <= 0) {
    excluded_ = {};
    return;
  }
  const auto origin = gui::screenToClient(hwnd(), {screen.left, screen.top});
  excluded_ =
      origin ? draw::Rect{origin->x, origin->y, origin->x + screen.width(), origin->y + screen.height()} : draw::Rect{};
}

void BayWindow::setCursorVisible(bool visible) { setCursor(visible ? gui::Cursor::Arrow : gui::Cursor::Hidden); }

void BayWindow::setShowDebugInfo(bool show) {
  showDebugInfo_ = show;
  invalidate();
}

void BayWindow::setShowTouchScreenTemplate(bool show) {
  showTemplate_ = show;
  invalidate();
}

void BayWindow::setParentWindow(plat::Hwnd parent) {
  const draw::Rect b = bounds();
  if (parent != 0) {
    setParent(parent, {b.left, b.top});
  } else {
    // Read while the old parent still holds, so that the window can be put at the same place on
    // the screen afterwards.
    const draw::Point at = clientToScreen({0, 0});
    setParent(0, at);
  }
}

// 0 gives opacity 255 and 100 gives 0; 50 gives 127.5, cut to 127, hence 128. Values outside 0 to
// 100 are clamped first, as they would not fit the byte.
void BayWindow::setTransparency(std::int32_t percent) {
  const int clamped = std::clamp(percent, 0, 100);
  setOpacity(std::uint8_t(255 - int(double(clamped) / 100.0 * 255.0)));
}

void BayWindow::clearTransparency() {
  setOpacity(std::nullopt);
  invalidate();
}

std::string BayWindow::bayName() const { return bay_ ? bay_->name() : std::string(); }

// Has to run after an overlay comes or goes and after a change of size. A window without client
// area keeps its last clip.
void BayWindow::rebuildOverlayClip() {
  const draw::Size size = clientSize();
  if (size.cx <= 0 || size.cy <= 0) return;
  overlayClip_ = draw::Region::rect({0, 0, size.cx, size.cy});
  for (const Entry& e : controls_)
    if (e.second->overlay()) overlayClip_ = overlayClip_.subtracted(e.second->region());
}

// Blackens just what no control covers, overlays included, so that a control's place does not turn
// black before it is painted.
void BayWindow::eraseUncoveredBackground(draw::DrawContext& dc) {
  const draw::Size size = clientSize();
  draw::Region uncovered = draw::Region::rect({0, 0, size.cx, size.cy});
  for (const Entry& e : controls_)
    uncovered = uncovered.subtracted(e.second->region());
  dc.fillRegion(uncovered, draw::rgb(0, 0, 0));
}

// With `force` the controls are told to paint regardless, and the result stays empty; otherwise it
// is the united area of what was drawn, which redrawControls hands to drawNow. An invisible window
// paints nothing and does not count a redraw.
draw::Region BayWindow::paintControls(draw::DrawContext& dc, bool force) {
  if (!visible()) return {};
  bool due = false;
  bool clipped = false;
  draw::Region drawn;
  for (Entry& e : controls_) {
    // Reached at the first control that is not an overlay. Intersecting can only narrow the clip,
    // so an overlay coming later in the list would be cut away. The clip stays in force after the
    // loop, for the template too.
    if (!clipped && !e.second->overlay()) {
      dc.intersectClipRegion(overlayClip_);
      clipped = true;
    }
    const Painted painted = e.second->paint(dc, force, showDebugInfo_, faderEmulationVisible_);
    due = painted.due || due;
    if (!force && !painted.drawn.empty()) drawn = drawn.united(draw::Region::rect(painted.drawn));
  }
  // One count for the whole pass, however many controls were due. The number rises each time, so
  // the attribute gets a new value.
  if (due && redrawAttribute_) zelk::SetAsyncLong(redrawAttribute_, ++redrawCount_);
  // Comes after the controls, which may have painted over its lines; when nothing was due, the
  // lines are still there.
  if (showTemplate_ && (force || due)) {
    const draw::Rect templateArea = drawTemplate(dc);
    if (!force) drawn = drawn.united(draw::Region::rect(templateArea));
  }
  return drawn;
}

void BayWindow::redrawControls() {
  const draw::Size size = clientSize();
  // The excluded rectangle is spared here but not in onPaint, which paints the controls in full.
  const draw::Region clip = draw::Region::rect({0, 0, size.cx, size.cy}).subtracted(draw::Region::rect(excluded_));
  drawNow(clip, [&](draw::DrawContext& dc) { return paintControls(dc, false); });
}

void BayWindow::onPaint(draw::DrawContext& dc, const draw::Rect&) {
  eraseUncoveredBackground(dc);
  paintControls(dc, true);
}

// On the wide template rows are 525 / 21 = 25 high, columns 1600 / 64 = 25 wide and sections 100
// wide. The height must be at least the number of rows and the width at least four times the
// sections, or a step is 0 and its loop does not end.
draw::Rect BayWindow::drawTemplate(draw::DrawContext& dc) {
  const TemplateGeometry g = templateGeometry(bay_ ? bay_->bayType() : std::string());
  const int saved = dc.save();
  dc.setOrigin({0, 0});
  const draw::Colour magenta = draw::rgb(255, 0, 255), white = draw::rgb(255, 255, 255);
  dc.setTextColour(magenta);
  dc.selectPen({white, 1});
  const int rowHeight = g.height / g.rows;
  // The first line lies below row 1, so labels start with row 2; on the wide template the last is
  // row 21 at y = 500.
  for (int y = rowHeight, row = 2; y < g.height; y += rowHeight, ++row) {
    dc.moveTo({0, y});
    dc.lineTo({g.width, y});
    draw::Rect cell{0, y, rowHeight, y + rowHeight};
    dc.drawText(templateRowLabel(g, row, bayIndex_), cell,
                draw::text::Center | draw::text::VCenter | draw::text::SingleLine);
  }
  const int spacing = g.width / (g.sections * 4);
  // The labels run 1 to 4 and start again in each section. The right edge is included, so the wide
  // template ends with column 64, labelled 1, at x = 1600.
  for (int x = 0, column = 0; x <= g.width; x += spacing, ++column) {
    dc.moveTo({x, 0});
    dc.lineTo({x, g.height});
    draw::Rect cell{x, 0, x + spacing, spacing};
    dc.drawText(std::to_wstring(column % 4 + 1), cell,
                draw::text::Center | draw::text::VCenter | draw::text::SingleLine);
  }
  dc.selectPen({magenta, 2});
  const int section = g.width / g.sections;
  for (int x = 0; x <= g.width; x += section) {
    dc.moveTo({x, 0});
    dc.lineTo({x, g.height});
  }
  dc.restore(saved);
  // The last column's label lies right of the template, the wide pen's
  // lines a pixel beyond its edges.
  return {0, 0, g.width + spacing + 2, g.height + rowHeight + 2};
}

void BayWindow::mouse(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  const bool shift = (wParam & gui::MK_SHIFT) != 0, control = (wParam & gui::MK_CONTROL) != 0;
  // The wheel comes in screen coordinates, the buttons and moves in client ones.
  const draw::Point at = gui::unpackPoint(lParam);
  const draw::Point screen = message == gui::WM_MOUSEWHEEL ? at : clientToScreen(at);
  switch (message) {
    case gui::WM_LBUTTONDOWN:
      // With the capture the window also gets the button's release when the pointer has left it by
      // then.
      setCapture();
      publisher_.leftButtonDown(screen, shift, control);
      break;
    case gui::WM_LBUTTONUP:
      // The capture is kept while the other button is still down: with both held, letting go of
      // the left one must not lose the release of the right one.
      if ((wParam & gui::MK_RBUTTON) == 0) releaseCapture();
      publisher_.leftButtonUp(screen, shift, control);
      break;
    case gui::WM_RBUTTONDOWN:
      setCapture();
      publisher_.rightButtonDown(screen, shift, control);
      break;
    case gui::WM_RBUTTONUP:
      if ((wParam & gui::MK_LBUTTON) == 0) releaseCapture();
      publisher_.rightButtonUp(screen, shift, control);
      break;
    case gui::WM_MOUSEMOVE:
      publisher_.mouseMoved(screen, shift, control);
      break;
    case gui::WM_MOUSEWHEEL:
      // Passes whole steps: with 120 to a step, 240 gives 2, -120 gives -1 and 60 gives 0.
      publisher_.wheelTurned(screen, shift, control, gui::wheelDelta(wParam) / gui::WHEEL_DELTA);
      break;
    default:
      break;
  }
}

void BayWindow::guiMessage(std::unique_ptr<guimessage::Message> message) {
  // receive gives null for a message it could not take over or whose kind does not match its
  // number. That check is also what the static casts below rest on.
  if (!message) return;
  switch (message->kind()) {
    case 1026:
      addControl(static_cast<const guimessage::AddControlMessage&>(*message));
      break;
    case 1027:
      if (auto it = find(static_cast<const guimessage::InitializeControlMessage&>(*message).control());
          it != controls_.end())
        it->second->initialize();
      break;
    case 1028:
      if (auto it = find(static_cast<const guimessage::RemoveControlMessage&>(*message).control());
          it != controls_.end()) {
        // Asked before the erase, which destroys the hosted control.
        const bool overlay = it->second->overlay();
        controls_.erase(it);
        if (overlay) rebuildOverlayClip();
      }
      break;
    case 1029:
      redrawControls();
      break;
    // Removing a control does not repaint its place; this blackens what is uncovered by now. The
    // whole client area is reported as drawn, though the controls' places were left out.
    case 1030: {
      const draw::Size size = clientSize();
      const draw::Region client = draw::Region::rect({0, 0, size.cx, size.cy});
      drawNow(client, [&](draw::DrawContext& dc) {
        eraseUncoveredBackground(dc);
        return client;
      });
      break;
    }
    default:
      // The remaining kinds share this way: a message that is a ControlMessage is carried out on
      // its control, if that is hosted here, and another one is dropped.
      if (const auto* update = dynamic_cast<const guimessage::ControlMessage*>(message.get()))
        if (auto it = find(update->control()); it != controls_.end()) update->execute(*it->second);
      break;
  }
}

std::intptr_t BayWindow::onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  // 1031 and 1032 lie in the range but are not taken over here; they go on to the base class with
  // their parameters untouched.
  if (message >= firstGuiMessage && message <= lastGuiMessage && message != 1031 && message != 1032) {
    auto received = guimessage::receive(message, wParam);
    // The guard keeps an exception of one message from leaving the window procedure. The message
    // is owned by the call and freed either way, and the answer is 1 even if nothing was done.
    zelk::runGuarded(L"Gui", L"a GUI message failed in a bay window", [&] { guiMessage(std::move(received)); });
    return 1;
  }
  switch (message) {
    case plat::WM_CLOSE:
      return 0;  // a bay window stays
    case WM_SETTINGCHANGE:
      invalidate();
      return 0;
    case gui::WM_DISPLAYCHANGE:
      // The named display may have moved, gone or come back; this hides the window or puts it back
      // at its full size.
      placeAtDisplay();
      return 0;
    case gui::WM_LBUTTONDOWN:
    case gui::WM_LBUTTONUP:
    case gui::WM_RBUTTONDOWN:
    case gui::WM_RBUTTONUP:
    case gui::WM_MOUSEMOVE:
    case gui::WM_MOUSEWHEEL:
      zelk::runGuarded(L"Gui", L"mouse input was not published", [&] { mouse(message, wParam, lParam); });
      return 0;
    default:
      return Window::onMessage(message, wParam, lParam);
  }
}

}  // namespace guiview
