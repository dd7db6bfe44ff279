/*
 * Builds the main console window and lays out the child windows inside it: a preview and a fader
 * window per bay, control bay windows for some bays, and the bay windows a caller docks.
 * createEmulationWindows makes the first three kinds, dockBayWindows then borrows the caller's,
 * and layoutWindows, which does nothing until that, places them from the panel sizes read from
 * XML. The visibility setters and selectBay store their state and lay out again. In the other
 * direction EmulationWindow turns window messages into calls on its owner, which writes
 * asynchronous attributes or posts the selected bay.
 */
#include "guiview/EmulationWindows.h"

#include <algorithm>
#include <vector>

#include "GuiTrace.h"
#include "guimessage/Messages.h"
#include "guimodel/Bays.h"
#include "platform/window/messages.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/ZelkXml.h"
#include "zelk/AsyncAttributes.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"

namespace guiview {

namespace draw = plat::draw;
namespace gui = plat::gui;

namespace {

const std::set<std::string> previewAreas = {"ScreenPreview", "FadersPreview"};

// Matches the whole title, bare or with one of the two suffixes, and returns the name's place in
// the list counted from 1: "Zo4 (Beta)" is at index 2 and gives 3. A title not in the list keeps
// the number passed in. Reordering the names would renumber them.
std::int32_t modelNumberOf(const std::string& title, std::int32_t current) {
  static const std::vector<std::string> models = {"Ke1",  "Ta2",  "Zo4",  "Di6",  "Ru2r", "Ke1k",
                                                  "De2d", "Ke3k", "Ze4v", "Ke5k", "Ta6r", "Ke7k"};
  for (std::size_t i = 0; i < models.size(); ++i)
    for (const char* suffix : {"", " (Alpha)", " (Beta)"})
      if (title == models[i] + suffix) return std::int32_t(i + 1);
  return current;
}

gui::WindowStyle mainWindowStyle() {
  gui::WindowStyle style;
  style.frame = gui::Frame::Caption;
  style.visible = false;
  // Dark as the bays: where the panels leave room (a Ke1's strips end above
  // its previews), the console shows black, not a light window colour.
  style.background = draw::rgb(0, 0, 0);
  return style;
}

}  // namespace

PanelSizes loadPanelSizes(zelk::Plugins& host) {
  xml::Xml* service = xml::findXml(host);
  if (service == nullptr) throw ExceptionImpl<zelk::Exception>(L"Gui: the Xml service is not loaded");
  const std::unique_ptr<xml::Document> document = service->createDocument();
  document->load(host.getValue(L"MainDirectory") + L"\\system\\gui\\EmulationWindows.xml");
  PanelSizes sizes;
  const std::unique_ptr<xml::Nodes> nodes = document->findNodes(L"EmulationWindows/EmulationWindow");
  for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
    const std::unique_ptr<xml::Node> node = nodes->getAt(i);
    const std::string name = node->findNode("Name")->getTextNarrow();
    const std::unique_ptr<xml::Node> size = node->findNode("Size");
    sizes.emplace(name,
                  PanelSize{size->findNode("Width")->getValueAsLong(), size->findNode("Height")->getValueAsLong()});
  }
  return sizes;
}

// EmulationWindow -----------------------------------------------------------

EmulationWindow::EmulationWindow(EmulationWindows& owner, plat::ThreadId guiThread, const std::string& productTitle)
    : owner_(owner), guiThread_(guiThread) {
  if (!create(mainWindowStyle(), L"", {0, 0, 540, 360}))
    throw ExceptionImpl<zelk::Exception>(L"creating Bay Window failed.");
  setProductTitle(productTitle);
}

void EmulationWindow::setProductTitle(const std::string& title) {
  productTitle_ = title;
  modelNumber_ = modelNumberOf(title, modelNumber_);
}

void EmulationWindow::setNarrowTitle(const std::string& title) { setTitle(std::wstring(title.begin(), title.end())); }

// The extents only grow: they hold the largest size asked for so far, taken before the cut to the
// display below, because scrolling needs the full content size and not the window's.
void EmulationWindow::resizeTo(std::int32_t width, std::int32_t height) {
  extentWidth_ = std::max(extentWidth_, width);
  extentHeight_ = std::max(extentHeight_, height);
  const draw::Rect b = bounds();
  // The window fits the display it opens on (a Ke1's content is wider than
  // a 1920-pixel screen); what it leaves out is the scroll extent.
  const std::vector<gui::DisplayInfo> screens = gui::displays();
  const auto on = std::find_if(screens.begin(), screens.end(), [&b](const gui::DisplayInfo& display) {
    return display.bounds.contains({b.left, b.top});
  });
  // A corner on no display falls back to the first one, and with no display at all the size asked
  // for stands. On a display from 0 to 1920, a window at left 100 asked to be 2500 wide gets
  // min(2500, 1820) = 1820.
  if (on != screens.end() || !screens.empty()) {
    const draw::Rect screen = on != screens.end() ? on->bounds : screens.front().bounds;
    width = std::min(width, std::max(0, screen.right - b.left));
    height = std::min(height, std::max(0, screen.bottom - b.top));
  }
  move({b.left, b.top, b.left + width, b.top + height});
}

// offset_ moves against by: with offset_ at 0, a by of -1 makes it 1. Passing offset_ itself, as
// scrollToOrigin does, brings it back to 0.
void EmulationWindow::moveContent(std::int32_t by) {
  // A move to the right (positive) scrolls the content back towards its origin.
  offset_ -= by;
  setScrollOffset({offset_, 0});
  update();
}

void EmulationWindow::scrollToOrigin() {
  position_ = 0;
  if (offset_ != 0) moveContent(offset_);
}

// Turns a request into a signed move and applies it to position_ and offset_ alike, so the two
// stay in step. last is the furthest position, 0 when the content fits. With an extent of 2500 and
// a page of 1820 it is 680: PageRight from 0 moves by -680, not a full page, and a thumb at 1000
// is clamped to 680.
void EmulationWindow::scroll(ScrollRequest request, std::int32_t thumb) {
  const std::int32_t page = clientSize().cx;
  const std::int32_t last = std::max(0, extentWidth_ - page);
  std::int32_t move = 0;  // to the right positive
  switch (request) {
    case ScrollRequest::LineLeft:
      if (position_ > 0) move = 1;
      break;
    case ScrollRequest::LineRight:
      if (position_ < last) move = -1;
      break;
    case ScrollRequest::PageLeft:
      move = std::min(page, position_);
      break;
    case ScrollRequest::PageRight:
      move = -std::min(page, last - position_);
      break;
    case ScrollRequest::Thumb:
      move = position_ - std::clamp(thumb, 0, last);
      break;
  }
  if (move == 0) {
    update();
    return;
  }
  position_ -= move;
  moveContent(move);
}

// handled starts as true and only the default case clears it, so a case that throws inside the
// guard still counts as handled and does not go on to the base class.
std::intptr_t EmulationWindow::onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  bool handled = true;
  zelk::runGuarded(L"Gui", L"the emulation window did not handle a message", [&] {
    switch (message) {
      // Closing only asks the owner for a power down; the message is not passed on, so the default
      // handling that destroys a window does not run.
      case plat::WM_CLOSE:
        owner_.closed();
        break;
      case gui::WM_ACTIVATE:
        owner_.activated(wParam != gui::WA_INACTIVE);
        if (wParam != gui::WA_INACTIVE) owner_.postSelectedBay();
        break;
      case gui::WM_SIZE:
        if (wParam == gui::SIZE_MINIMIZED) {
          owner_.activated(false);
        } else if (wParam == gui::SIZE_MAXIMIZED) {
          // Read before it is cleared: the bay is posted on the step from restored to maximised,
          // not when a maximised size is reported again.
          const bool wasRestored = restored_;
          restored_ = false;
          maximised_ = true;
          if (wasRestored) owner_.postSelectedBay();
          scrollToOrigin();
        } else if (wParam == gui::SIZE_RESTORED) {
          restored_ = true;
          maximised_ = false;
          scrollToOrigin();
        }
        break;
      case gui::WM_MOUSEWHEEL: {
        // The wheel goes to the window under the pointer.
        const plat::Hwnd under = gui::windowFromPoint(gui::unpackPoint(lParam));
        // Sending to this window itself would come back to this case and recurse without end.
        if (under != 0 && under != hwnd()) plat::sendMessage(under, message, wParam, lParam);
        break;
      }
      default:
        handled = false;
    }
  });
  return handled ? 0 : Window::onMessage(message, wParam, lParam);
}

// EmulationWindows ------------------------------------------------------------

EmulationWindows::EmulationWindows(plat::ThreadId guiThread, std::wstring productName, PanelSizes sizes)
    : guiThread_(guiThread), sizes_(std::move(sizes)) {
  main_ = std::make_unique<EmulationWindow>(*this, guiThread, std::string(productName.begin(), productName.end()));
  main_->scrollToOrigin();
}

// The child windows go before main_, which is their parent. The docked bay windows belong to the
// caller and are not destroyed here.
EmulationWindows::~EmulationWindows() {
  navigation_.clear();
  faders_.clear();
  controlBay_.clear();
  main_.reset();
}

PanelSize EmulationWindows::panel(const std::string& name) const {
  const auto it = sizes_.find(name);
  return it == sizes_.end() ? PanelSize{} : it->second;
}

bool EmulationWindows::createEmulationWindows(const std::vector<EmulatedBay>& bays,
                                              const std::vector<plat::Hwnd>& consoleWindows,
                                              MouseEventPublisher& publisher, ControlHosting& hosting,
                                              zelk::Attribute* powerDown, zelk::Attribute* mainWindowActive,
                                              const std::string& productTitle) {
  productTitle_ = productTitle;
  main_->setProductTitle(productTitle);
  powerDown_ = powerDown;
  mainWindowActive_ = mainWindowActive;
  const PanelSize left = panel("RovudivadoEmulationLeft"), right = panel("RovudivadoEmulationRight"),
                  touch = panel("Tactronix");
  auto make = [&](guimodel::Bay* bay, std::int32_t index, const std::set<std::string>& areas, const draw::Rect& r) {
    return std::make_unique<BayWindow>(bay, L"", r, index, publisher, hosting, areas, nullptr);
  };
  for (std::size_t i = 0; i < bays.size(); ++i) {
    const EmulatedBay& bay = bays[i];
    const auto index = std::int32_t(i);
    // Slots: 0 the console window, 1 the faders, 2 the previews, 3 and 4 the left and right
    // control bay. A slot stays 0 when the bay has no such window.
    zelk::LongArray handles(5, 0);
    if (i < consoleWindows.size()) handles[0] = std::int32_t(consoleWindows[i]);
    navigation_.push_back(make(bay.model, index, previewAreas, {}));
    handles[2] = std::int32_t(navigation_.back()->hwnd());
    faders_.push_back(make(bay.model, index, {"FaderEmulation"}, {}));
    handles[1] = std::int32_t(faders_.back()->hwnd());
    // Their rectangles are fixed here, and layoutWindows only shows or hides them. With a left
    // panel 300 wide, a touch panel 1000 and a right panel 300, the right one spans x 1300 to
    // 1600.
    if (bay.bayType.find("Rovudivado") != std::string::npos) {
      controlBay_.push_back(make(bay.model, index, {"RovudivadoEmulationLeft"}, {0, 0, left.width, left.height}));
      handles[3] = std::int32_t(controlBay_.back()->hwnd());
      controlBay_.push_back(make(bay.model, index, {"RovudivadoEmulationRight"},
                                 {left.width + touch.width, 0, right.width + left.width + touch.width, right.height}));
      handles[4] = std::int32_t(controlBay_.back()->hwnd());
    }
    if (bay.windowHandles) zelk::SetAsyncLongArray(bay.windowHandles, handles);
  }
  // Fills the preview row up to five with windows that have no bay; their index goes on from the
  // last one made above.
  while (navigation_.size() < 5)
    navigation_.push_back(make(nullptr, std::int32_t(navigation_.size()), previewAreas, {}));
  forEachGroupWindow([&](BayWindow& w) { w.setParentWindow(main_->hwnd()); });
  return true;
}

// Keeps a pointer to the caller's vector, which must therefore live until undockBayWindows. The
// main window is shown after the layout, so it appears already arranged.
void EmulationWindows::dockBayWindows(std::vector<std::unique_ptr<BayWindow>>& bayWindows) {
  docked_ = &bayWindows;
  for (auto& w : bayWindows)
    w->setParentWindow(main_->hwnd());
  layoutWindows();
  main_->show(true);
}

void EmulationWindows::undockBayWindows() {
  if (!docked_) return;
  for (auto& w : *docked_)
    w->setParentWindow(0);
  docked_ = nullptr;
  main_->show(false);
}

void EmulationWindows::layoutWindows() {
  if (!docked_) return;
  const PanelSize t = panel("Tactronix"), n = panel("Navigation"), l = panel("RovudivadoEmulationLeft"),
                  r = panel("RovudivadoEmulationRight");
  // The left control panel, when shown, pushes the rest to the right. With it 300 wide, previews
  // of 200 by 150 and a touch panel 600 high, preview 2 spans x 700 to 900 and y 600 to 750.
  const std::int32_t x0 = controlBayVisible_ ? l.width : 0;
  for (std::size_t k = 0; k < navigation_.size(); ++k) {
    BayWindow& preview = *navigation_[k];
    const auto i = std::int32_t(k);
    if (navigationVisible_) {
      preview.setRect({x0 + i * n.width, t.height, x0 + (i + 1) * n.width, t.height + n.height});
      preview.show(true);
    } else {
      preview.setRect({});
      preview.show(false);
    }
    preview.setFaderEmulationVisible(fadersVisible_);
  }
  // controlBay_ holds left and right in pairs, so the first two entries belong to the first bay
  // that has them.
  for (std::size_t k = 0; k < controlBay_.size() && k < 2; ++k)
    controlBay_[k]->show(controlBayVisible_);
  content_ = {t.width, t.height + (navigationVisible_ ? n.height : 0)};
  if (controlBayVisible_) content_ = {t.width + l.width + r.width, std::max({l.height, t.height + n.height, r.height})};
  // The window manager adds the frame around the client area.
  main_->resizeTo(content_.width, content_.height);
  // Bay and fader windows take their size from setScreenSize, not from the panel sizes, and share
  // this one rectangle. Stacking order decides which is seen, hence bringToTop below.
  const draw::Rect place{x0, 0, x0 + screenWidth_, screenHeight_};
  for (std::size_t i = 0; i < docked_->size(); ++i) {
    if (i < faders_.size()) {
      faders_[i]->setFaderEmulationVisible(fadersVisible_);
      faders_[i]->setRect(place);
      faders_[i]->show(true);
    }
    (*docked_)[i]->setRect(place);
    (*docked_)[i]->show(true);
  }
  const auto selected = std::size_t(selected_);
  if (fadersVisible_ && selected < faders_.size()) {
    faders_[selected]->bringToTop();
  } else if (selected < docked_->size()) {
    BayWindow& top = *(*docked_)[selected];
    top.bringToTop();
    top.invalidate();
    top.update();
  }
  if (selected < docked_->size())
    main_->setNarrowTitle((*docked_)[selected]->bayName() + " - Tallowmere " + productTitle_);
}

// An index out of range, or a call while nothing is docked, still scrolls to the origin but leaves
// the selection as it was.
void EmulationWindows::selectBay(std::int32_t index) {
  main_->scrollToOrigin();
  if (docked_ && index >= 0 && std::size_t(index) < docked_->size()) {
    selected_ = index;
    layoutWindows();
  }
}

void EmulationWindows::setFadersEmulationVisible(bool visible) {
  main_->scrollToOrigin();
  fadersVisible_ = visible;
  layoutWindows();
}

void EmulationWindows::setNavigationVisible(bool visible) {
  navigationVisible_ = visible;
  layoutWindows();
}

void EmulationWindows::setRovudivadoEmulationVisible(bool visible) {
  controlBayVisible_ = visible;
  layoutWindows();
}

void EmulationWindows::setScreenSize(std::int32_t width, std::int32_t height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

// A pulse: with the attribute back at 0, the next close is a change again.
void EmulationWindows::closed() {
  if (!powerDown_) return;
  zelk::SetAsyncLong(powerDown_, 1);
  zelk::SetAsyncLong(powerDown_, 0);
}

void EmulationWindows::activated(bool active) {
  if (mainWindowActive_) zelk::SetAsyncLong(mainWindowActive_, active ? 1 : 0);
}

void EmulationWindows::postSelectedBay() {
  if (fadersVisible_) return;
  guimessage::postOrQueue(
      std::make_unique<guimessage::GuiSettingChangedMessage<std::int32_t>>(guiThread_, 8, selected_));
}

}  // namespace guiview
